#include "platform/storage/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace fen {

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

std::filesystem::path DefaultDataFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        if (base.is_absolute())
            return base / "fenlow";
    }
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "fenlow";
    return std::filesystem::path(".") / "fenlow-data";
}

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder given";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories reports failure for an existing folder on some library versions: check the outcome.
    std::error_code statError;
    if (std::filesystem::is_directory(folder, statError))
        return true;
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
    } else {
        error = folder.string() + " exists and is not a folder";
    }
    return false;
}

} // namespace fen
