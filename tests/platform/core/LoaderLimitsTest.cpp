// What scene files may hold: numbers in their field's range, listener keys of the right type,
// and objects nested at most SceneBuilder::kMaxNesting deep; anything else is one error naming
// the file, object path and field, and the scene is not loaded.
#include "support/SceneFixture.h"

#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace fen::test {
namespace {

enum class EMode { Off = 0, On = 1 };

// Each field stands for one range check: a 32-bit integer, an 8-bit unsigned one, a float and an
// enum. The event lets the cases reach the checks on a listener's keys.
class Gauge : public Behaviour {
public:
    int whole = 0;
    std::uint8_t small = 0;
    float level = 0.0f;
    EMode mode = EMode::Off;
    Event onTick;
    void Ping() {}
    void Take(int) {}
    // The names given here are the keys the scene text uses, and they come back in the error after
    // the type name, as in "Gauge.whole".
    static void Reflect(TypeBuilder<Gauge>& t) {
        t.Field("whole", &Gauge::whole)
            .Field("small", &Gauge::small)
            .Field("level", &Gauge::level)
            .Field("mode", &Gauge::mode);
        t.Field("onTick", &Gauge::onTick);
        t.Method("Ping", &Gauge::Ping).Method("Take", &Gauge::Take);
    }
};

class LoaderLimitsTest : public SceneFixture {
protected:
    LoaderLimitsTest() { Types::Register<Gauge>("Gauge"); }
    // Wraps the given members into one object "A" with one Gauge. The text before them ends in a
    // comma, so fields must hold at least one member or the JSON is malformed.
    static std::string Scene(const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Gauge", )" + fields + "}]}]}";
    }
};

// Several values would look harmless after a plain conversion: 4294967361 is 2^32 + 65 and would
// wrap to 65, 256 would become 0 in a byte, and 4294967296 would become 0 as a listener's
// argument. 3.0 loads because its value is whole, while 2.5 is refused.
TEST_F(LoaderLimitsTest, NumbersOutsideTheirFieldsRangeAreRefusedNotConverted) {
    struct Case {
        const char* fields;
        bool loads;
        const char* error; // when refused
    } cases[] = {
        {R"("whole": 2147483647)", true, ""},
        {R"("whole": -2147483648)", true, ""},
        {R"("whole": 3.0)", true, ""},
        {R"("whole": 2147483648)", false, "/A: Gauge.whole: expected an integer from -2147483648 to 2147483647"},
        {R"("whole": 4294967361)", false, "/A: Gauge.whole: expected an integer"},
        {R"("whole": 1e300)", false, "/A: Gauge.whole: expected an integer"},
        {R"("whole": -1e300)", false, "/A: Gauge.whole: expected an integer"},
        {R"("whole": 2.5)", false, "/A: Gauge.whole: expected an integer"},
        {R"("small": 255)", true, ""},
        {R"("small": 256)", false, "/A: Gauge.small: expected an integer from 0 to 255"},
        {R"("small": -1)", false, "/A: Gauge.small: expected an integer"},
        {R"("level": 3.4e38)", true, ""},
        {R"("level": 1e300)", false, "/A: Gauge.level: expected a number"},
        {R"("mode": 1)", true, ""},
        {R"("mode": 1e300)", false, "/A: Gauge.mode: expected an enum value"},
        {R"("mode": 1e+300)", false, "/A: Gauge.mode: expected an enum value"},
        {R"("onTick": [{"target": "@A", "method": "Take", "arg": 4294967296}])", false,
         "/A: Gauge.onTick: a listener's argument"},
        {R"("onTick": [{"target": "@A", "method": "Take", "arg": 1e300}])", false,
         "/A: Gauge.onTick: a listener's argument"},
        {R"("onTick": [{"target": "@A", "method": "Ping", "component": 1}])", false,
         "/A: Gauge.onTick: a listener's \"component\""},
        {R"("onTick": [{"target": "@A", "method": "Take", "dynamic": "yes"}])", false,
         "/A: Gauge.onTick: a listener's \"dynamic\""},
        {R"("onTick": [{"target": "@A", "method": "Ping", "component": "Gauge"}])", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LogCapture cap;
        EXPECT_EQ(LoadScene(Scene(c.fields), "x"), c.loads);
        if (c.loads) {
            // The text after << is evaluated only when the check fails, that is when there is at
            // least one error, so front() never runs on an empty list.
            EXPECT_EQ(cap.Count(ELogLevel::Error), 0) << cap.Texts(ELogLevel::Error).front();
            continue;
        }
        // Has to be an ASSERT: the failure message below takes front() of the list, which needs an
        // entry.
        ASSERT_EQ(cap.Count(ELogLevel::Error), 1);
        // The expected text is a fragment starting at the scene name, so a case may leave out the
        // range that ends the message.
        EXPECT_TRUE(cap.Contains(ELogLevel::Error, std::string("<x>: ") + c.error))
            << cap.Texts(ELogLevel::Error).front();
    }
}

// A chain of n objects, each the only child of the one before.
std::string Chain(int n) {
    // Each object adds two JSON levels, its braces and its children list. The closers are alike,
    // so they can be collected in the same loop; the innermost object ends up with an empty
    // children list.
    std::string open, close;
    for (int i = 0; i < n; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

TEST_F(LoaderLimitsTest, NestingPastTheLimitIsOneErrorAtAnyDepth) {
    ASSERT_TRUE(LoadScene(Chain(SceneBuilder::kMaxNesting), "deepest"));
    const std::string deepest = std::string(SceneBuilder::kMaxNesting * 2 - 1, 'n');
    // With the limit at 256, 257 objects make 2 + 2 * 257 = 516 JSON levels, below 1024, so the
    // object limit has to catch them. 20000 objects make 40002 levels and pass both limits, so
    // either message is accepted.
    for (int depth : {SceneBuilder::kMaxNesting + 1, 20000}) {
        SCOPED_TRACE(depth);
        LogCapture cap;
        EXPECT_FALSE(LoadScene(Chain(depth), "deep"));
        ASSERT_EQ(cap.Count(ELogLevel::Error), 1);
        const std::string error = cap.Texts(ELogLevel::Error).front();
        EXPECT_TRUE(error.find("objects nested deeper than 256 levels") != std::string::npos ||
                    error.find("nested deeper than 1024 levels") != std::string::npos)
            << error.substr(0, 200);
        // The refused load must leave the scene from the first line of the test active.
        EXPECT_EQ(engine->scenes().activeScene(), "deepest");
    }
}

TEST_F(LoaderLimitsTest, DeepTreesMadeInCodeAreNotCopiedButStillDumpAndDestroy) {
    GameObject* root = Create("root");
    // Follows the newest object, so each Create hangs one level below the last: 2001 objects in a
    // single chain, counting the root.
    Transform* at = &root->transform();
    for (int i = 0; i < 2000; ++i)
        at = &Create("n", at)->transform();
    LogCapture cap;
    // A copy is made by saving the object first, which is why the error speaks of saving although
    // nothing is written by the test.
    EXPECT_EQ(engine->Instantiate(*root), nullptr);
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "Cannot save root: its objects nest deeper than 256 levels"));
    // The dump holds one entry per object and has no such nesting limit: the root plus 2000.
    EXPECT_EQ(SceneBuilder::Dump({root}).size(), 2001u);
    engine->Destroy(root);
    Step();
    EXPECT_EQ(Find("root"), nullptr);
}

} // namespace
} // namespace fen::test
