#pragma once
// Where the game keeps its per-user files (stored settings, logs).
#include <filesystem>
#include <string>

namespace fen {

// How long a store in the data folder waits for a second game instance's write before
// it gives up: long enough to wait one out, short enough not to look hung.
constexpr int kStoreBusyTimeoutMs = 2000;

// $XDG_DATA_HOME/fenlow when that is an absolute path, else ~/.local/share/fenlow,
// else ./fenlow-data when there is no home folder at all.
std::filesystem::path DefaultDataFolder();

// Creates the folder and its parents when missing. False, with the reason in error,
// when it cannot be created or something other than a folder is in the way.
bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

} // namespace fen
