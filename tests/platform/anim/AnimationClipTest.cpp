#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"

namespace fen {
namespace {

TEST(AnimationClip, Placeholder) { EXPECT_TRUE(AnimationClip::Empty("x")->curves.empty()); }

} // namespace
} // namespace fen
