// Loaders hand their failure back with its reason and log nothing; the caller logs it once.
#include "support/SceneFixture.h"

#include "platform/core/AssetRef.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fen::test {
namespace {

// Has a template reference as a reflected field, so a scene file can name a template inside a
// component as well as for a whole object.
class Spawner : public Behaviour {
public:
    TemplateRef spawn;
    static void Reflect(TypeBuilder<Spawner>& t) { t.Field("spawn", &Spawner::spawn); }
};

// A content root of its own for the test, put back even when an assertion fails.
class ContentFolder {
public:
    // The process id keeps test runs side by side out of each other's folder. The old root is
    // saved before SetContentRoot replaces it.
    ContentFolder()
        : m_Root(std::filesystem::temp_directory_path() / ("fenlow-loaders-" + std::to_string(::getpid()))),
          m_Saved(Resources::ContentRoot()) {
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "templates");
        std::filesystem::create_directories(m_Root / "resources");
        Resources::SetContentRoot(m_Root);
    }
    ~ContentFolder() {
        // The root is put back first, so Resources is never left pointing at a deleted folder.
        Resources::SetContentRoot(m_Saved);
        std::filesystem::remove_all(m_Root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(m_Root / file) << text; }
    std::string Path(const std::string& file) const { return (m_Root / file).string(); }

private:
    std::filesystem::path m_Root;
    std::filesystem::path m_Saved;
};

class LoaderFailureTest : public SceneFixture {
public:
    // The content member is built before this body runs, so the files land in the new content
    // root.
    LoaderFailureTest() {
        Types::Register<Spawner>("Spawner");
        // Three kinds of fault: Broken ends in mid-object, List is valid JSON but an array, and
        // BadInside parses but has a layer above 31.
        content.Write("templates/Broken.json", R"({"name": "B", )");
        content.Write("templates/List.json", R"([{"name": "L"}])");
        content.Write("templates/BadInside.json", R"({"name": "X", "children": [{"name": "Y", "layer": 99}]})");
        content.Write("resources/Broken.json", "{");
    }
    // Members are destroyed before the base class, so the old root is back before SceneFixture is
    // torn down.
    ContentFolder content;
};

TEST_F(LoaderFailureTest, ATemplateThatFailsIsReportedOnceWithItsReasonEveryTime) {
    struct Case {
        const char* name;
        const char* scene;
        std::string error; // fragment of the one error line
    } cases[] = {
        {"malformed file", R"({"objects": [{"template": "Broken"}]})",
         "unknown template \"Broken\" (" + content.Path("templates/Broken.json") + ": malformed JSON)"},
        {"not one object", R"({"objects": [{"template": "List"}]})",
         "templates/List.json: the file must hold one object"},
        {"no such file", R"({"objects": [{"template": "Nowhere"}]})",
         "unknown template \"Nowhere\" (" + content.Path("templates/Nowhere.json") + ": cannot be read)"},
        // A fault inside the template is placed in the template's own file.
        {"fault inside", R"({"objects": [{"template": "BadInside"}]})",
         content.Path("templates/BadInside.json") + ": /X/Y: layer: expected a layer 0..31"},
        {"field naming it", R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "spawn": "Broken"}]}]})",
         "<bad>: /A: Spawner.spawn: unknown template \"Broken\" (" + content.Path("templates/Broken.json") +
             ": malformed JSON)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second load finds the failure in the asset cache and still knows why.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new capture for each attempt, so the count of one holds for each load and not for
            // both together.
            LogCapture cap;
            EXPECT_FALSE(LoadScene(c.scene, "bad"));
            // Has to be an ASSERT: the failure message below takes front() of the error list,
            // which must not be empty.
            ASSERT_EQ(cap.Count(ELogLevel::Error), 1) << attempt;
            EXPECT_TRUE(cap.Contains(ELogLevel::Error, c.error)) << cap.Texts(ELogLevel::Error).front();
        }
    }
}

TEST_F(LoaderFailureTest, DataAssetsAreReadQuietlyOrLoadedWithOneReport) {
    struct Case {
        const char* name;
        std::string error;
    } cases[] = {
        {"../scenes/Demo", "Refused asset name \"../scenes/Demo\": a name is not a path"},
        {"Missing",
         "Data asset \"Missing\" not loaded: " + content.Path("resources/Missing.json") + ": cannot be read"},
        {"Broken", "Data asset \"Broken\" not loaded: " + content.Path("resources/Broken.json") + ": malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        // ReadData hands the reason back without logging it. LoadData below fails for the same
        // reason and logs it as one error.
        auto read = Resources::ReadData(c.name);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
        EXPECT_EQ(cap.Count(ELogLevel::Error), 0);
        EXPECT_FALSE(Resources::LoadData(c.name));
        EXPECT_EQ(cap.Count(ELogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(ELogLevel::Error, c.error));
    }
}

// A type of this test's own, so the loader registered for it does not replace a real one.
struct Probe {
    int serial = 0;
};

TEST(AssetCache, KeepsAFailureWithItsReasonAndAsksTheLoaderOnce) {
    struct Case {
        const char* name;
        Loaded<std::shared_ptr<Probe>> outcome;
        std::string error; // empty: loaded
    };
    // Static: the loader stays registered after the test.
    static const Case cases[] = {
        {"fine", std::make_shared<Probe>(), ""},
        {"broken", LoadError{"Probe \"broken\": no wings"}, "Probe \"broken\": no wings"},
        {"null", std::shared_ptr<Probe>(), "asset \"null\" not loaded"},
    };
    // Static like the table: the lambda captures nothing and may be called after this test has
    // returned.
    static int calls = 0;
    Resources::RegisterLoader<Probe>([](const std::string& name) -> Loaded<std::shared_ptr<Probe>> {
        ++calls;
        for (const Case& c : cases)
            if (name == c.name)
                return c.outcome;
        // A name outside the table would show up as a wrong reason in the checks below.
        return LoadError{"unexpected " + name};
    });
    // Clears earlier results, so the loader calls counted below are the first for each name.
    Resources::ClearCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        auto first = Resources::Load<Probe>(c.name);
        auto second = Resources::Load<Probe>(c.name);
        // Two loads but one call, for failures as much as for successes.
        EXPECT_EQ(calls, 1);
        // The "null" loader returns an empty pointer without an error. That counts as a failure
        // too, and the reason is supplied for it.
        EXPECT_EQ(first.ok(), c.error.empty());
        EXPECT_EQ(first.error(), c.error);
        EXPECT_EQ(second.error(), c.error);
        // On success both loads must share one object, not two equal ones.
        if (first && second) {
            EXPECT_EQ(first->get(), second->get());
        }
        AssetRef<Probe> field;
        field.Set(c.name);
        // The name stays even when loading failed, so the field still tells what was asked for.
        EXPECT_EQ(field.name, c.name);
        EXPECT_EQ(static_cast<bool>(field), c.error.empty());
    }
    // Local to this function, so nothing else can have registered a loader for it.
    struct Unregistered {};
    auto none = Resources::Load<Unregistered>("any");
    EXPECT_FALSE(none);
    EXPECT_NE(none.error().find("no loader"), std::string::npos) << none.error();
    // Drops the cached probes and failures, so later tests do not meet them.
    Resources::ClearCache();
}

} // namespace
} // namespace fen::test
