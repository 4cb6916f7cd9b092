#pragma once
// The kit fixture with an input system and a registry made from a JSON snippet, driven
// through the console's input commands as a script drives it.
#include "kit/input/InputSettings.h"
#include "kit/input/KitInputTypes.h"
#include "kit/utils/KitFixture.h"
#include "platform/core/Console.h"
#include "platform/input/InputSystem.h"

#include <nlohmann/json.hpp>

namespace Korvane::test {

class InputFixture : public KitFixture {
public:
    InputFixture() {
        RegisterKitInputTypes();
        input = engine->AddSystem<fen::InputSystem>();
        InputSettings::Unload();
    }
    ~InputFixture() override { InputSettings::Unload(); }

    // Uses these tables as the registry; the test fails when they do not read.
    void UseTables(const std::string& json) {
        std::string error;
        auto settings = InputSettings::FromJson(nlohmann::json::parse(json), error);
        ASSERT_TRUE(settings) << error;
        InputSettings::Use(std::move(settings));
    }
    void Do(const std::string& line) {
        fen::CommandResult r = fen::Console::Run(line);
        EXPECT_TRUE(r.ok) << line << ": " << r.output;
    }
    int Errors() const { return log.Count(fen::ELogLevel::Error); }

    fen::InputSystem* input = nullptr;
};

// Counts its calls; its callbacks are owned by it, so they end with it.
class CallCounter : public fen::Component {
public:
    int calls = 0;
    void Count() { ++calls; }
    Events::ActionHandler Handler() { return Events::ActionHandler::Of(this, &CallCounter::Count); }
};

} // namespace Korvane::test
