// Terrain files: a bad one is refused with a reason; none may crash or take unbounded memory.
#include "FuzzSupport.h"
#include "platform/physics/TerrainLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = (fen::fuzz::Quiet(), true);
    (void)once;
    nlohmann::json j = fen::fuzz::Json(data, size);
    if (!j.is_discarded()) {
        fen::TerrainData terrain;
        std::string error;
        fen::TerrainLoader::FromJson(j, terrain, error);
    }
    fen::fuzz::EndExec();
    return 0;
}
