#pragma once
// Application services the game asks for: quitting, opening a web address, which kind of
// platform it runs on and whether it is playing. Main thread.
#include <string>
#include <string_view>
#include <vector>

namespace fen {

class Engine;

enum class EPlatformKind { Desktop, Android, IOS };

namespace Application {

// Ends the run of this engine after the current frame: the window closes (or the headless
// run stops), the stored settings are closed and the report notes the quit.
void Quit(Engine& engine);

// Opens an http or https address in the user's browser through xdg-open, started
// directly (no shell) with the address as its only argument. Anything else is refused
// with an error log and false. In tests and headless runs the address is only recorded.
bool OpenURL(std::string_view url);
// Whether OpenURL launches the browser (windowed game) or only records (default when
// FENLOW_TEST is set).
void SetLaunchBrowser(bool launch);
bool launchesBrowser();
std::vector<std::string> OpenedUrls();
void ClearOpenedUrls();

// The desktop build reports Desktop; tests may pretend to be a phone.
EPlatformKind platform();
void SetPlatform(EPlatformKind kind);
bool isIOS();

// True while the game runs (as opposed to scene tooling).
bool isPlaying();
void SetPlaying(bool playing);

// Set by the headless runner; a few services behave differently without a window.
bool headless();
void SetHeadless(bool headless);

} // namespace Application

} // namespace fen
