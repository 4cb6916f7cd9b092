/*
 * Caches animation controllers and clips by name, reading a file on first request and answering
 * later ones from a map. Controller and Clip first call Refresh, which drops file-loaded entries
 * if the followed content root has moved, then go through Load, which parses the file and stores
 * the result. Failures are stored too, as empty assets, so a missing file is tried and logged once
 * until its entry is dropped. Assets are handed out as shared pointers, so holders keep theirs
 * after the cache forgets it.
 */
#include "platform/anim/AnimAssets.h"

#include "platform/anim/AnimJsonReader.h"

#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/core/Resources.h"

namespace fen {

AnimAssets::AnimAssets(std::filesystem::path folder) { this->folder(std::move(folder)); }

AnimAssets& AnimAssets::Shared() {
    static AnimAssets shared;
    return shared;
}

// Asks for the content root afresh when following it, because m_Folder may lag behind until the
// next Refresh.
std::filesystem::path AnimAssets::folder() const {
    return m_FollowContent ? Resources::ContentRoot() / "animation" : m_Folder;
}

void AnimAssets::folder(std::filesystem::path folder) {
    m_FollowContent = folder.empty();
    m_Folder = std::move(folder);
    // With the followed root forgotten, the Refresh below takes up a non-empty content root even
    // if it is the same as before. With a fixed folder, Refresh returns at once.
    m_FollowedRoot.clear();
    std::erase_if(m_Controllers, [](const auto& e) { return !e.second.made; });
    std::erase_if(m_Clips, [](const auto& e) { return !e.second.made; });
    Refresh();
}

void AnimAssets::Refresh() {
    if (!m_FollowContent || m_FollowedRoot == Resources::ContentRoot())
        return;
    m_FollowedRoot = Resources::ContentRoot();
    m_Folder = m_FollowedRoot / "animation";
    std::erase_if(m_Controllers, [](const auto& e) { return !e.second.made; });
    std::erase_if(m_Clips, [](const auto& e) { return !e.second.made; });
}

void AnimAssets::Clear() {
    m_Controllers.clear();
    m_Clips.clear();
}

bool AnimAssets::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                  c == '-' || c == '.';
        if (!ok)
            return false;
    }
    // Single dots pass, as in "duck.fly", but "duck..fly" does not.
    return name.find("..") == std::string_view::npos;
}

bool AnimAssets::ReadText(std::string_view name, const char* suffix, std::string& out, std::string& error) {
    if (!IsValidName(name)) {
        error = AnimJsonReader::Quote(name) + " is not a valid asset name";
        return false;
    }
    if (m_Folder.empty()) {
        error = "no animation folder set";
        return false;
    }
    auto file = Resources::PathIn(m_Folder, name, suffix);
    if (!file) {
        error = file.error();
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = "not found";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

namespace {

template <class Map, class Parse, class MakeEmpty>
auto Load(Map& map, std::string_view name, const char* kind, const char* suffix, Parse&& parse, MakeEmpty&& makeEmpty)
    -> decltype(makeEmpty()) {
    auto it = map.find(name);
    if (it != map.end())
        return it->second.asset;
    auto& entry = map[std::string(name)];
    std::string error;
    entry.asset = parse(error);
    entry.loaded = entry.asset != nullptr;
    if (!entry.loaded) {
        // Parse errors start with the asset's name; anything else means there is no such file.
        std::string prefix = std::string(name) + ": ";
        // For the name "duck", the error "duck: not valid JSON" means a broken file and is logged
        // without its prefix, while "not found" is logged as missing.
        if (error.rfind(prefix, 0) == 0)
            Log::Error(std::string("Broken animation ") + kind + " " + AnimJsonReader::Quote(name) + " (" +
                       std::string(name) + suffix + "): " + error.substr(prefix.size()));
        else
            Log::Error(std::string("Missing animation ") + kind + " " + AnimJsonReader::Quote(name) + ": " + error);
        entry.asset = makeEmpty();
    }
    return entry.asset;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimAssets::Controller(std::string_view name) {
    Refresh();
    return Load(
        m_Controllers, name, "controller", ".controller.json",
        [&](std::string& error) -> std::shared_ptr<const AnimatorController> {
            std::string text;
            if (!ReadText(name, ".controller.json", text, error))
                return nullptr;
            auto result = AnimatorController::Parse(name, text);
            error = result.error;
            return result.controller;
        },
        [&] { return AnimatorController::Empty(name); });
}

std::shared_ptr<const AnimationClip> AnimAssets::Clip(std::string_view name) {
    Refresh();
    return Load(
        m_Clips, name, "clip", ".clip.json",
        [&](std::string& error) -> std::shared_ptr<const AnimationClip> {
            std::string text;
            if (!ReadText(name, ".clip.json", text, error))
                return nullptr;
            auto result = AnimationClip::Parse(name, text);
            error = result.error;
            return result.clip;
        },
        [&] { return AnimationClip::Empty(name); });
}

bool AnimAssets::HasController(std::string_view name) {
    Controller(name);
    // Controller has just made sure of an entry under this name, even for a failed load, so find
    // cannot return end() here.
    return m_Controllers.find(name)->second.loaded;
}

bool AnimAssets::HasClip(std::string_view name) {
    Clip(name);
    return m_Clips.find(name)->second.loaded;
}

void AnimAssets::AddController(std::shared_ptr<const AnimatorController> controller) {
    // Replaces whatever was stored under the asset's own name. The made flag keeps the entry
    // through folder and root changes, and the loaded flag makes HasController return true for it.
    if (controller)
        m_Controllers[controller->name] = Entry<AnimatorController>{controller, true, true};
}

void AnimAssets::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip)
        m_Clips[clip->name] = Entry<AnimationClip>{clip, true, true};
}

} // namespace fen
