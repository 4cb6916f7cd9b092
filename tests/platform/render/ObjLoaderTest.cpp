// OBJ faces: every index form resolves or is refused with the line, never read out of range.
#include "platform/render/ObjLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fen {
namespace {

const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

struct FaceCase {
    const char* name;
    const char* face;
    bool ok;
};

class ObjFaces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ObjFaces, ResolveOrRefuse) {
    const FaceCase& c = GetParam();
    ObjResult r = ObjLoader::Parse(std::string(kTriangle) + c.face + "\n", "tri");
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    // A refusal must carry the name given to Parse and the line of the face, hence "tri:4: ".
    if (!c.ok)
        EXPECT_NE(r.error.find("tri:4: "), std::string::npos) << r.error;
    else
        EXPECT_EQ(r.mesh->vertices.size(), 3u);
}

// Index -4 lands one before the first of three vertices, and 4 one past the last. The int_min
// value has no positive counterpart in a 32-bit int, and past_int is one more than such an int can
// hold. The names become test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ObjFaces,
                         ::testing::Values(FaceCase{"positive", "f 1 2 3", true},
                                           FaceCase{"negative_from_end", "f -3 -2 -1", true},
                                           FaceCase{"zero", "f 0 1 2", false}, FaceCase{"past_end", "f 1 2 4", false},
                                           FaceCase{"negative_past_start", "f -4 1 2", false},
                                           FaceCase{"int_min", "f -2147483648 1 2", false},
                                           FaceCase{"int_max", "f 2147483647 1 2", false},
                                           FaceCase{"past_int", "f 2147483648 1 2", false},
                                           FaceCase{"texture_int_min", "f 1/-2147483648 2 3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjRegression, IntMinFaceIndexFileIsRefused) {
    std::ifstream in(FENLOW_SOURCE_DIR "/tests/regressions/obj_intmin.obj", std::ios::binary);
    // Stops here if the file cannot be opened, so an empty text is never parsed in its place.
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    ObjResult r = ObjLoader::Parse(ss.str(), "obj_intmin");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "obj_intmin:4: face index out of range");
}

} // namespace
} // namespace fen
