#include "platform/services/Application.h"

#include <cstdlib>
#include <mutex>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

extern char** environ;

namespace fen::Application {

namespace {

struct State {
    bool launchBrowser = std::getenv("FENLOW_TEST") == nullptr;
    std::mutex urlMutex;
    std::vector<std::string> urls;
    EPlatformKind platform = EPlatformKind::Desktop;
    bool playing = true;
    bool headless = false;
};

State& S() {
    static State state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// An http(s) scheme with something after it, and no control characters or spaces, which
// no valid address holds.
bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest)
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab; the call returns at once, nothing to reap.
bool Launch(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}
#else
bool Launch(const std::string& url) {
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    // The opener's own chatter (a missing browser, no desktop session) stays off the
    // player's terminal; its failure is told in one line below.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        Log::Error("Cannot start xdg-open to open a web address: is xdg-utils installed?");
        return false;
    }
    // Reap the opener so it does not linger as a zombie; it exits as soon as it has handed off.
    std::thread([pid] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::Warning("xdg-open could not open the web address (no browser or desktop session?)");
    }).detach();
    return true;
}
#endif

} // namespace

void Quit(Engine& engine) { engine.RequestQuit(); }

bool OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refused to open a web address that is not http or https");
        return false;
    }
    std::string address(url);
    State& s = S();
    {
        std::lock_guard lock(s.urlMutex);
        s.urls.push_back(address);
    }
    if (!s.launchBrowser || s.headless)
        return true;
    return Launch(address);
}

void SetLaunchBrowser(bool launch) { S().launchBrowser = launch; }
bool launchesBrowser() { return S().launchBrowser && !S().headless; }

std::vector<std::string> OpenedUrls() {
    std::lock_guard lock(S().urlMutex);
    return S().urls;
}

void ClearOpenedUrls() {
    std::lock_guard lock(S().urlMutex);
    S().urls.clear();
}

EPlatformKind platform() { return S().platform; }
void SetPlatform(EPlatformKind kind) { S().platform = kind; }
bool isIOS() { return S().platform == EPlatformKind::IOS; }

bool isPlaying() { return S().playing; }
void SetPlaying(bool playing) { S().playing = playing; }

bool headless() { return S().headless; }
void SetHeadless(bool headless) { S().headless = headless; }

} // namespace fen::Application
