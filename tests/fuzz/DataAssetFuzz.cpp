// Data assets from content/resources: the ads stand-in settings, the mixer, the touch layout,
// the input actions, the game settings and the surface registry, each given the same document.
#include "FuzzSupport.h"
#include "kit/ballistics/SurfaceDetector.h"
#include "kit/input/InputSettings.h"
#include "kit/utils/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Resources.h"
#include "platform/services/AdsSdkSettings.h"
#include "platform/ui/TouchControlDef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        fen::fuzz::Quiet();
        fen::Resources::SetContentRoot(fen::fuzz::ScratchContent());
        return true;
    }();
    (void)once;
    nlohmann::json j = fen::fuzz::Json(data, size);
    if (!j.is_discarded()) {
        fen::AdsSdkSettings ads;
        std::string error;
        fen::AdsSdkSettings::FromJson(j, ads, error);
        fen::AudioMixer::FromJson("fuzz", j);
        fen::ParseTouchControls(j);
        std::string inputError;
        Korvane::InputSettings::FromJson(j, inputError);
    }
    // The game settings are read by name, as the game reads them.
    fen::fuzz::WriteFile(fen::fuzz::ScratchContent() / "resources" /
                             (std::string(Korvane::GameSettings::AssetName) + ".json"),
                         data, size);
    fen::Resources::ClearCache();
    Korvane::GameSettings::Unload();
    Korvane::GameSettings::instance();
    // The surface registry too is read by name; it names materials and textures to load.
    fen::fuzz::WriteFile(fen::fuzz::ScratchContent() / "resources" / "SurfaceDetector.json", data, size);
    Korvane::SurfaceDetector::Unload();
    Korvane::SurfaceDetector::allNames();
    Korvane::SurfaceDetector::GetSurface(static_cast<const fen::Material*>(nullptr));
    fen::fuzz::EndExec();
    return 0;
}
