// Headless script files: every line is taken or the script is refused with its line number.
#include "FuzzSupport.h"
#include "app/HeadlessRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<fen::app::ScriptLine> lines;
    std::string error;
    fen::app::ParseScript(fen::fuzz::Text(data, size), "fuzz.jsonl", lines, error);
    return 0;
}
