/*
 * Checks how JSON scenes become live objects, how objects are copied and written back, and how
 * failed loads leave the running scene alone. A small set of reflected components covers the kinds
 * of field a file can hold, and one shared scene text uses them. Its text goes through LoadScene,
 * and the tests then look at the objects by path or pass them on to Instantiate, Serialize and
 * Dump. Later tests cover by-name messages, asynchronous loading and the rules for resource names,
 * partly with files in a temporary content root.
 */
#include "support/SceneFixture.h"
#include "support/TempContentRoot.h"

#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"
#include "platform/core/Types.h"

#include <filesystem>
#include <fstream>

namespace fen::test {
namespace {

// A plain record, not a component: it is never registered by name and is reached through the
// element type of Shooter::path.
struct Waypoint {
    glm::vec3 at{0.0f};
    float wait = 0.0f;
    static void Reflect(TypeBuilder<Waypoint>& t) {
        t.Field("at", &Waypoint::at);
        t.Field("wait", &Waypoint::wait);
    }
};

// The receiving end of the events: one method without an argument and one with a string, so a
// listener's stored argument can be seen to arrive.
class Target : public Behaviour {
public:
    int hits = 0;
    std::string lastText;
    void Hit() { ++hits; }
    void Say(std::string text) { lastText = std::move(text); }
    static void Reflect(TypeBuilder<Target>& t) {
        t.Method("Hit", &Target::Hit);
        t.Method("Say", &Target::Say);
    }
};

// Has one field for each kind of value the loader handles: numbers, a flag, text, a vector, a
// colour, references, a list of records and an event.
class Shooter : public Behaviour {
public:
    float speed = 1.0f;
    int count = 0;
    bool armed = false;
    std::string label;
    glm::vec3 offset{0.0f};
    Color tint = Color::white;
    // Both references are written as "@path" in the file. The field's type decides what is stored:
    // the Target component on that object here, the object itself for the next field.
    Handle<Target> target;
    Handle<GameObject> other;
    std::vector<Waypoint> path;
    Event onFire;
    void Fire() { onFire.Invoke(); }
    static void Reflect(TypeBuilder<Shooter>& t) {
        t.Field("speed", &Shooter::speed);
        t.Field("count", &Shooter::count);
        t.Field("armed", &Shooter::armed);
        t.Field("label", &Shooter::label);
        t.Field("offset", &Shooter::offset);
        t.Field("tint", &Shooter::tint);
        t.Field("target", &Shooter::target);
        t.Field("other", &Shooter::other);
        t.Field("path", &Shooter::path);
        t.Field("onFire", &Shooter::onFire);
        t.Method("Fire", &Shooter::Fire);
    }
};

// A base-class handler that by-name messages must not reach through a derived class.
class BaseHandler : public Behaviour {
public:
    int baseCalls = 0;
    void OnHit() { ++baseCalls; }
    static void Reflect(TypeBuilder<BaseHandler>& t) { t.Method("OnHit", &BaseHandler::OnHit); }
};
class DerivedHandler : public BaseHandler {
public:
    int ownCalls = 0;
    // Hides the base's OnHit() in C++, but by-name messages pick a method by its name and number
    // of arguments, so both stay distinct there.
    void OnHit(int) { ++ownCalls; }
    static void Reflect(TypeBuilder<DerivedHandler>& t) {
        t.Inherit<BaseHandler>();
        t.Method("OnHit", static_cast<void (DerivedHandler::*)(int)>(&DerivedHandler::OnHit));
    }
};

// Gun refers to Duck, which comes later in the list, so references can be resolved only once the
// objects exist. The second waypoint leaves out "wait" and keeps its default of 0.
const char* kScene = R"({"objects": [
  {"name": "Gun", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [
    {"type": "Shooter", "speed": 2.5, "count": 3, "armed": true, "label": "rifle", "offset": [0, 1, 0],
     "tint": "#FF8000", "target": "@Duck", "other": "@Gun/Muzzle",
     "path": [{"at": [1, 0, 0], "wait": 0.5}, {"at": [2, 0, 0]}],
     "onFire": [{"target": "@Duck", "method": "Hit"}, {"target": "@Duck", "method": "Say", "arg": "bang"}]}
  ], "children": [{"name": "Muzzle", "position": [0, 0, 1]}]},
  {"name": "Duck", "components": [{"type": "Target"}]}
]})";

class SceneFileTest : public SceneFixture {
protected:
    // The scene texts and AddComponent find types by these names, so registration has to come
    // before the test bodies.
    SceneFileTest() {
        Types::Register<Target>("Target");
        Types::Register<Shooter>("Shooter");
        Types::Register<BaseHandler>("BaseHandler");
        Types::Register<DerivedHandler>("DerivedHandler");
    }
};

TEST_F(SceneFileTest, LoadsFieldsReferencesAndEvents) {
    ASSERT_TRUE(LoadScene(kScene)) << log.Texts(ELogLevel::Error).front();
    auto* s = Find("Gun")->GetComponent<Shooter>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->count, 3);
    EXPECT_TRUE(s->armed);
    EXPECT_EQ(s->label, "rifle");
    // The green part of "#FF8000" is hex 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(s->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(s->target.Get(), Find("Duck")->GetComponent<Target>());
    EXPECT_EQ(s->other.Get(), Find("Gun/Muzzle"));
    ASSERT_EQ(s->path.size(), 2u);
    EXPECT_FLOAT_EQ(s->path[0].wait, 0.5f);
    // The world position: Gun stands at x = 1 and the turned offset adds 1, which gives 2.
    glm::vec3 muzzle = Find("Gun/Muzzle")->transform().position();
    EXPECT_NEAR(muzzle.x, 2.0f, 1e-5f); // yaw 90 turns the local +Z offset into +X
    // Goes through both listeners of onFire, so one call must raise the hit count and pass on the
    // stored text.
    s->Fire();
    EXPECT_EQ(s->target->hits, 1);
    EXPECT_EQ(s->target->lastText, "bang");
}

TEST_F(SceneFileTest, CopyRemapsInsideAndKeepsOutsideReferences) {
    ASSERT_TRUE(LoadScene(kScene));
    GameObject* gun = Find("Gun");
    // Copies Gun together with its child Muzzle. A reference into that subtree must move to the
    // copy's own part, while one to an object outside it stays.
    GameObject* copy = engine->Instantiate(*gun);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Shooter>();
    EXPECT_EQ(c->other.Get(),
              copy->transform().Find("Muzzle") ? &copy->transform().Find("Muzzle")->gameObject() : nullptr);
    // A plain copy of the handle would still point at the original's muzzle.
    EXPECT_NE(c->other.Get(), Find("Gun/Muzzle"));
    EXPECT_EQ(c->target.Get(), Find("Duck")->GetComponent<Target>()); // outside: kept
    EXPECT_EQ(c->path.size(), 2u);
    c->Fire();
    // The copied event keeps its listener on the shared Duck. One hit means that firing the copy
    // did not also fire the original.
    EXPECT_EQ(c->target->hits, 1);
}

TEST_F(SceneFileTest, LoadCopyDumpRoundTrip) {
    ASSERT_TRUE(LoadScene(kScene));
    // The path is object to JSON, JSON to template, template to a new object and back to JSON. A
    // field lost on the way would show up as a difference between the two texts.
    nlohmann::json first = SceneBuilder::Serialize(*Find("Gun"));
    auto tpl = Template::FromJson("Gun", first);
    GameObject* again = engine->Instantiate(*tpl);
    ASSERT_NE(again, nullptr);
    nlohmann::json second = SceneBuilder::Serialize(*again);
    // Same fields except the reference to the muzzle, which points into each copy by the same path.
    EXPECT_EQ(first["components"], second["components"]);
    nlohmann::json dump = SceneBuilder::Dump(engine->RootObjects());
    // At least Gun, Muzzle and Duck; the copy made above adds to them. A parent comes before its
    // children.
    ASSERT_GE(dump.size(), 3u);
    EXPECT_EQ(dump[0]["path"], "/Gun");
    EXPECT_EQ(dump[1]["path"], "/Gun/Muzzle");
    // Shooter is the first component in the scene text but sits at index 1 in the dump, so code
    // reading a dump should not rely on the file's indexes.
    EXPECT_EQ(dump[0]["components"][1]["type"], "Shooter");
    EXPECT_EQ(dump[0]["components"][1]["fields"]["label"], "rifle");
}

struct BadCase {
    const char* name;
    const char* json;
    const char* error; // fragment of the one error line
};

// The fragments also fix how a place is named: "/A/B" gives the object with its parents,
// "path[0].at" the element and field inside a list of records.
TEST_F(SceneFileTest, BadInputFailsCleanlyAndKeepsThePreviousScene) {
    std::vector<BadCase> cases = {
        {"malformed", R"({"objects": [ {"name": "A"} )", "malformed JSON"},
        {"unknown type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "/A/B: components[0]: unknown component type \"Nope\""},
        {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "speed": "fast"}]}]})",
         "/A: Shooter.speed: expected a number"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "sped": 1}]}]})",
         "/A: Shooter.sped: unknown field"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "target": "@Nobody"}]}]})",
         "/A: Shooter.target: dangling reference \"@Nobody\""},
        {"reference of wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "target": "@A"}]}]})",
         "/A: Shooter.target: the referenced object has no component"},
        {"nested record",
         R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "path": [{"at": [1, 2]}]}]}]})",
         "/A: Shooter.path[0].at: expected a list of 3 numbers"},
        {"listener method",
         R"({"objects": [{"name": "A", "components": [{"type": "Shooter", "onFire": [{"target": "@A", "method": "Nope"}]}]}]})",
         "listener method \"Nope\""},
        {"unknown template", R"({"objects": [{"template": "NoSuchTemplate"}]})", "unknown template \"NoSuchTemplate\""},
        {"template path", R"({"objects": [{"template": "../scenes/x"}]})", "a name is not a path"},
        {"no objects", R"({"things": []})", "needs an \"objects\" list"},
        {"layer range", R"({"objects": [{"name": "A", "layer": 40}]})", "/A: layer: expected a layer 0..31"},
    };
    // Gives each refused load something to leave untouched. Its objects are Gun, Muzzle and Duck,
    // so an "A" found later could come only from a bad scene.
    ASSERT_TRUE(LoadScene(kScene, "good"));
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below covers this load alone.
        LogCapture cap;
        EXPECT_FALSE(LoadScene(c.json, "bad"));
        ASSERT_EQ(cap.Count(ELogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(ELogLevel::Error, c.error)) << cap.Texts(ELogLevel::Error).front();
        EXPECT_EQ(engine->scenes().activeScene(), "good");
        EXPECT_NE(Find("Gun"), nullptr);
        // Several cases fail after "A" has been read, so this shows that no half-built object
        // stays behind.
        EXPECT_EQ(Find("A"), nullptr);
    }
}

TEST_F(SceneFileTest, SceneNamesThatCannotLoadLogOneErrorAndKeepTheScene) {
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {{"../secret", "a name is not a path"}, {"NoSuchScene", "Scene \"NoSuchScene\" not loaded"}};
    ASSERT_TRUE(LoadScene(kScene, "good"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        // Takes a scene's name, where LoadScene above takes its text. The first name is refused
        // for its form; the second is well formed but has no scene behind it.
        EXPECT_FALSE(engine->scenes().LoadNow(c.name));
        ASSERT_EQ(cap.Count(ELogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(ELogLevel::Error, c.error)) << cap.Texts(ELogLevel::Error).front();
        EXPECT_EQ(engine->scenes().activeScene(), "good");
        EXPECT_NE(Find("Gun"), nullptr);
    }
}

TEST_F(SceneFileTest, MessagesReachOwnClassMethodsOnly) {
    // Both handlers sit on one object, so each message is offered to both and the argument count
    // decides who takes it.
    GameObject* go = Create("H");
    auto* base = go->AddComponent<BaseHandler>();
    auto* derived = go->AddComponent<DerivedHandler>();
    Types::SendMessage(*go, "OnHit");          // 0 args: only BaseHandler's own
    Types::SendMessage(*go, "OnHit", 5, true); // 1 arg: only DerivedHandler's own
    Types::SendMessage(*go, "Missing");        // silent
    EXPECT_EQ(base->baseCalls, 1);
    // DerivedHandler inherits BaseHandler's reflection, yet the call without arguments must not
    // reach the inherited OnHit through it.
    EXPECT_EQ(derived->baseCalls, 0);
    EXPECT_EQ(derived->ownCalls, 1);
}

TEST_F(SceneFileTest, CreatesComponentsByTypeName) {
    GameObject* go = Create("X");
    EXPECT_NE(dynamic_cast<Target*>(go->AddComponent("Target")), nullptr);
    // An unknown name gives null and a logged error that names the object, so callers have to
    // check the result.
    EXPECT_EQ(go->AddComponent("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(ELogLevel::Error, "Unknown component type \"Nope\" on X"));
}

TEST_F(SceneFileTest, AsyncLoadCompletesInALaterFrame) {
    // Supplies the content folder in which "next" is looked up as scenes/next.json.
    test::TempContentRoot root("async");
    root.Write("scenes/next.json", R"({"objects": [{"name": "Next"}]})");
    auto op = engine->scenes().LoadSceneAsync("next");
    EXPECT_FALSE(op->isDone());
    // The load takes two frames: after the first, progress stands at 0.9 and the old scene is
    // still in place; the second makes the switch. Code that waits for it should ask isDone().
    Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(Find("Next"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(Find("Next"), nullptr);
}

TEST_F(SceneFileTest, TemplateLinkedOutsideItsFolderIsRefused) {
    test::TempContentRoot root("template-link");
    root.Write("secret.json", R"({"name": "Secret"})");
    root.Write("templates/inside.json", R"({"name": "Inside"})");
    // "leak" is a well-formed name, so a check of the name alone would let it through. Only
    // following the link shows that the file lies outside the templates folder.
    std::filesystem::create_symlink(root / "secret.json", root / "templates" / "leak.json");
    {
        LogCapture cap;
        EXPECT_FALSE(LoadScene(R"({"objects": [{"template": "leak"}]})", "bad"));
        EXPECT_EQ(cap.Count(ELogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(ELogLevel::Error, "outside the templates folder"));
        EXPECT_EQ(Find("Secret"), nullptr);
    }
    // The counterpart: an ordinary file in the same folder still loads, so the refusal was about
    // where the link leads.
    EXPECT_TRUE(LoadScene(R"({"objects": [{"template": "inside"}]})", "good"));
    EXPECT_NE(Find("Inside"), nullptr);
}

// A name may have folders divided by single forward slashes, as in "ducks/mallard". An empty name,
// empty or dotted parts, a leading slash, a backslash and a drive prefix are refused.
TEST(ResourceNames, NamesAreNeverPaths) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"GameSettings", true}, {"ducks/mallard", true}, {"../secret", false}, {"/etc/passwd", false},
                 {"a\\b", false},        {"a/../b", false},       {"", false},          {"a//b", false},
                 {"./a", false},         {"C:/x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Resources::IsSafeName(c.name), c.safe) << c.name;
    LogCapture cap;
    // The loading call applies the same rule itself, so callers need not check the name first; it
    // gives an empty result and logs the reason.
    EXPECT_FALSE(Resources::LoadData("../scenes/Demo"));
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "a name is not a path"));
}

} // namespace
} // namespace fen::test
