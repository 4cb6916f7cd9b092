// OBJ models: every index resolves inside the lists or the file is refused.
#include "FuzzSupport.h"
#include "platform/render/ObjLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fen::ObjLoader::Parse(fen::fuzz::Text(data, size), "fuzz");
    return 0;
}
