#pragma once
// Controller and clip assets by name, loaded once from a folder (content/animation/) and
// shared. A missing or broken asset is reported once, by name, and replaced by an empty one.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace fen {

class AnimAssets {
public:
    // Files are "<folder>/<name>.controller.json" and "<folder>/<name>.clip.json"; with no
    // folder, the "animation" folder of the content root (followed when the root changes).
    explicit AnimAssets(std::filesystem::path folder = {});

    // The one the animation components and the resource loaders use.
    static AnimAssets& Shared();

    std::filesystem::path folder() const;
    // Drops the assets loaded from files (code-made ones stay).
    void folder(std::filesystem::path folder);

    // Never null: an empty controller or clip stands in for one that cannot be loaded.
    std::shared_ptr<const AnimatorController> Controller(std::string_view name);
    std::shared_ptr<const AnimationClip> Clip(std::string_view name);
    // Whether the asset of that name was found and loaded (loading it if needed).
    bool HasController(std::string_view name);
    bool HasClip(std::string_view name);

    // Assets made in code (tests, generated content) take precedence over files.
    void AddController(std::shared_ptr<const AnimatorController> controller);
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // Forgets every asset, loaded or code-made.
    void Clear();

    // Letters, digits, space, '_', '-' and '.', not starting with '.': names are never paths.
    static bool IsValidName(std::string_view name);

private:
    template <class T> struct Entry {
        std::shared_ptr<const T> asset;
        bool loaded = false;
        bool made = false;
    };

    bool ReadText(std::string_view name, const char* suffix, std::string& out, std::string& error);
    // Follows the content root when no folder was given.
    void Refresh();

    std::filesystem::path m_Folder;
    bool m_FollowContent = false;
    std::filesystem::path m_FollowedRoot;
    std::map<std::string, Entry<AnimatorController>, std::less<>> m_Controllers;
    std::map<std::string, Entry<AnimationClip>, std::less<>> m_Clips;
};

} // namespace fen
