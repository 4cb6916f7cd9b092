// PNG textures through the image decoder.
#include "FuzzSupport.h"
#include "platform/render/ImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression silences the log on the first call only, then yields the true that is
    // stored.
    static bool once = (fen::fuzz::Quiet(), true);
    (void)once;
    fen::ImageIO::DecodeImage(std::vector<std::uint8_t>(data, data + size), "fuzz");
    fen::fuzz::EndExec();
    return 0;
}
