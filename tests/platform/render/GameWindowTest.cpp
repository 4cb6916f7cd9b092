/*
 * Runs pairs of driver name and user choice through RefusedVideoDriver, where an empty reason
 * means the driver is accepted.
 */
#include "platform/render/GameWindow.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(GameWindowTest, DriversThatDrawNowhereAreTakenOnlyWhenTheUserAskedForThem) {
    struct Case {
        const char* driver;
        const char* userChoice;
        bool refused;
    };
    // An empty choice counts like an unset one: offscreen is refused with both and accepted once
    // the choice names it.
    const Case cases[] = {
        {"x11", nullptr, false},   {"wayland", nullptr, false}, {"offscreen", nullptr, true},
        {"dummy", nullptr, true},  {"offscreen", "", true},     {"offscreen", "offscreen", false},
        {"dummy", "dummy", false}, {nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        const std::string why = RefusedVideoDriver(c.driver, c.userChoice);
        EXPECT_EQ(!why.empty(), c.refused)
            << (c.driver ? c.driver : "(none)") << " / " << (c.userChoice ? c.userChoice : "(unset)");
        // A null driver has no name to look for.
        if (c.refused && c.driver) {
            EXPECT_NE(why.find(c.driver), std::string::npos) << why;
        }
    }
}

} // namespace
} // namespace fen
