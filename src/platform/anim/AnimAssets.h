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
    // Files are "<folder>/<name>.controller.json" and "<folder>/<name>.clip.json".
    explicit AnimAssets(std::filesystem::path folder = {});

    const std::filesystem::path& folder() const { return m_Folder; }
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
    void Clear();

    // Letters, digits, space, '_', '-' and '.', not starting with '.': names are never paths.
    static bool IsValidName(std::string_view name);

private:
    template <class T>
    struct Entry {
        std::shared_ptr<const T> asset;
        bool loaded = false;
    };

    bool ReadText(std::string_view name, const char* suffix, std::string& out, std::string& error) const;

    std::filesystem::path m_Folder;
    std::map<std::string, Entry<AnimatorController>, std::less<>> m_Controllers;
    std::map<std::string, Entry<AnimationClip>, std::less<>> m_Clips;
};

} // namespace fen
