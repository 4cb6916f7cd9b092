// Material files, read by name as a renderer's material list names them.
#include "FuzzSupport.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

// Writes each input over the same scratch file and loads it as the material "fuzz", so the bytes
// take the by-name path through the resource loader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        fen::fuzz::Quiet();
        fen::Resources::SetContentRoot(fen::fuzz::ScratchContent());
        fen::RegisterRenderTypes();
        return true;
    }();
    (void)once;
    fen::fuzz::WriteFile(fen::fuzz::ScratchContent() / "materials" / "fuzz.json", data, size);
    // Without this, a material cached from an earlier input could be returned unread.
    fen::Resources::ClearCache();
    (void)fen::Resources::Load<fen::Material>("fuzz");
    fen::fuzz::EndExec();
    return 0;
}
