// Stored text settings of any bytes (an old file, a typed value) printed by the report and the
// settings list: always one valid JSON document, the store keeping the bytes as written.
#include "FuzzSupport.h"
#include "platform/base/JsonText.h"
#include "platform/core/Console.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/storage/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        fen::fuzz::Quiet();
        fen::RegisterCoreTypes();
        return true;
    }();
    (void)once;
    // Key and value split at the first zero byte; the value also goes to the log, as an
    // object name or a typed command would.
    const std::string text = fen::fuzz::Text(data, size);
    const size_t split = text.find('\0');
    const std::string key = split == std::string::npos ? std::string("Name") : text.substr(0, split);
    const std::string value = split == std::string::npos ? text : text.substr(split + 1);
    fen::Engine engine;
    engine.settings().SetString(key, value);
    fen::Log::Warning(value);
    if (engine.settings().GetString(key) != value)
        std::abort();
    const std::string report = fen::JsonText(fen::Report::Build(engine), 2);
    if (nlohmann::json::parse(report, nullptr, false).is_discarded())
        std::abort();
    fen::Console::Run("prefs list");
    fen::fuzz::EndExec();
    return 0;
}
