/*
 * Runs ParseFloat and ParseInt over one table in which nullopt means the text is refused, then
 * checks the ParseFloat form that writes to a variable.
 */
#include "platform/base/Parse.h"

#include <gtest/gtest.h>

#include <optional>

namespace fen {
namespace {

TEST(Parse, TheWholeTextMustBeOneFiniteNumber) {
    struct Case {
        const char* text;
        std::optional<float> asFloat;
        std::optional<int> asInt;
    };
    // 1e99 is too large for a float, so it is refused like inf. 99999999999 fits a float but not
    // an int.
    const Case cases[] = {
        {"1.5", 1.5f, std::nullopt},
        {"-3", -3.0f, -3},
        {"0", 0.0f, 0},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1.5x", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e99", std::nullopt, std::nullopt},
        {"99999999999", 99999999999.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFloat(c.text), c.asFloat);
        EXPECT_EQ(ParseInt(c.text), c.asInt);
    }
    float f = 7.0f;
    EXPECT_FALSE(ParseFloat("x", f));
    EXPECT_EQ(f, 7.0f) << "a failed parse leaves the value alone";
}

} // namespace
} // namespace fen
