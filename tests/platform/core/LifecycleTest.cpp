/*
 * Records the hooks that components receive and compares their order with what activation,
 * reparenting, destruction and scene loading should cause. A test acts on objects, runs frames
 * with Step and empties the record with Take. Create and Enable can run inside AddComponent or
 * SetActive, Start and the frame hooks wait for Step, and a destroyed object gets its last hooks
 * at the end of a frame.
 */
#include "support/SceneFixture.h"

#include "platform/core/Reflect.h"

#include <string>
#include <vector>

namespace fen::test {
namespace {

// One list for all recorders, so the order between objects shows too. The fixture's constructor
// clears it for each test.
std::vector<std::string> g_Calls;

// Records every hook it gets, as "name:Hook".
class Recorder : public Behaviour {
public:
    std::string label;
    // Called after the hook is recorded, so whatever it triggers is listed after its cause.
    std::function<void(Recorder&, const char*)> onHook;
    void Hit(const char* hook) {
        g_Calls.push_back(label + ":" + hook);
        if (onHook)
            onHook(*this, hook);
    }
    void OnCreate() override { Hit("Create"); }
    void OnEnable() override { Hit("Enable"); }
    void OnStart() override { Hit("Start"); }
    void OnPhysicsStep() override { Hit("Physics"); }
    void OnFrame() override { Hit("Frame"); }
    void OnAfterFrame() override { Hit("After"); }
    void OnDisable() override { Hit("Disable"); }
    void OnDestroy() override { Hit("Destroy"); }
};

class Quiet : public Component {};

class LifecycleTest : public SceneFixture {
protected:
    LifecycleTest() { g_Calls.clear(); }
    // The label is set only after AddComponent returns, so on an active object Create and Enable
    // are recorded with an empty label.
    Recorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    // Returns the calls since the last Take and empties the list, so each check sees only what
    // came after the one before.
    std::vector<std::string> Take() {
        auto c = g_Calls;
        g_Calls.clear();
        return c;
    }
};

TEST_F(LifecycleTest, OrderOfOneFrame) {
    // Matches the default Step, so that one frame holds one physics step and the expected lists
    // have a single Physics entry.
    engine->time().fixedDeltaTime = 1.0f / 60.0f;
    GameObject* go = Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Hooks ran inside AddComponent before the label was set.
    EXPECT_EQ(Take(), (std::vector<std::string>{":Create", ":Enable"}));
    r->label = "A";
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Start", "A:Physics", "A:Frame", "A:After"}));
    // Destroy only marks the object: it still gets a whole frame, and Disable and Destroy come
    // after that.
    engine->Destroy(go);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Physics", "A:Frame", "A:After", "A:Disable", "A:Destroy"}));
}

struct ActivationCase {
    const char* name;
    std::function<void(LifecycleTest&, GameObject* parent, GameObject* child)> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, ActivationTable) {
    // A parent hears of a change before its child, both going off and coming on. A child that is
    // already off is not told again when its parent follows.
    std::vector<ActivationCase> cases = {
        {"deactivate parent disables child",
         [](LifecycleTest&, GameObject* p, GameObject*) { p->SetActive(false); },
         {"P:Disable", "C:Disable"}},
        {"child inactive then parent off: child silent",
         [](LifecycleTest&, GameObject* p, GameObject* c) {
             c->SetActive(false);
             p->SetActive(false);
         },
         {"C:Disable", "P:Disable"}},
        {"reactivate",
         [](LifecycleTest&, GameObject* p, GameObject*) {
             p->SetActive(false);
             p->SetActive(true);
         },
         {"P:Disable", "C:Disable", "P:Enable", "C:Enable"}},
        {"disable component only",
         [](LifecycleTest&, GameObject* p, GameObject*) { p->GetComponent<Recorder>()->enabled(false); },
         {"P:Disable"}},
        {"reparent under inactive",
         [](LifecycleTest& t, GameObject*, GameObject* c) {
             GameObject* off = t.Create("Off");
             off->SetActive(false);
             // Nothing is called on the child itself; it goes off because its new parent is
             // inactive.
             c->transform().SetParent(&off->transform());
         },
         {"C:Disable"}},
    };
    for (const ActivationCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameObject* p = Create("P");
        GameObject* c = Create("C", &p->transform());
        Add(p, "P");
        Add(c, "C");
        Step();
        // Drops the hooks of the setup, so the table lists only what the action causes.
        Take();
        tc.act(*this, p, c);
        EXPECT_EQ(Take(), tc.expected);
        engine->Destroy(p);
        Step();
        Take();
    }
}

TEST_F(LifecycleTest, InactiveObjectDefersCreation) {
    GameObject* go = Create("A");
    // Switched off before the recorder is added, which is why even Create has to wait.
    go->SetActive(false);
    Add(go, "A");
    Step();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    // Both ran inside SetActive, before a frame was stepped, and with the label already in place.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Create", "A:Enable"}));
    Step();
    EXPECT_EQ(Take().front(), "A:Start");
}

TEST_F(LifecycleTest, HooksThatCreateAndDestroy) {
    GameObject* a = Create("A");
    Recorder* ra = Add(a, "A");
    // Creating an object from a frame hook: it starts next frame, not this one.
    bool spawned = false;
    ra->onHook = [&](Recorder&, const char* hook) {
        if (std::string(hook) == "Frame" && !spawned) {
            // The hook runs every frame; without the flag the second Step would create another B.
            spawned = true;
            Add(Create("B"), "B");
        }
    };
    Take();
    Step(1, 0.02f);
    auto calls = Take();
    // B's label is set after its creation hooks ran inside AddComponent.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Start", "A:Physics", "A:Frame", ":Create", ":Enable", "A:After"}));
    Step(1, 0.02f);
    calls = Take();
    // Start of the new object comes before the hooks of objects already running.
    EXPECT_EQ(calls[0], "B:Start");
    // Destroying another object from a hook: it still finishes this frame, gone after.
    ra->onHook = [&](Recorder&, const char* hook) {
        if (std::string(hook) == "Frame")
            engine->Destroy(Find("B"));
    };
    Step();
    calls = Take();
    EXPECT_EQ(calls.back(), "B:Destroy");
    EXPECT_EQ(Find("B"), nullptr);
}

TEST_F(LifecycleTest, DeactivateSelfInsideEnable) {
    GameObject* a = Create("A");
    a->SetActive(false);
    Recorder* r = Add(a, "A");
    // Calls SetActive(false) while the outer SetActive(true) is still at work, so Disable must
    // follow Enable at once and the object must end inactive.
    r->onHook = [](Recorder& self, const char* hook) {
        if (std::string(hook) == "Enable")
            self.gameObject().SetActive(false);
    };
    a->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Create", "A:Enable", "A:Disable"}));
    EXPECT_FALSE(a->activeInHierarchy());
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroy) {
    GameObject* a = Create("A");
    Handle<GameObject> h(a);
    Handle<Recorder> hr(Add(a, "A"));
    // Steps are 1/60 s, so 20 of them fall short of the 0.5 s delay and 40 pass it.
    engine->Destroy(a, 0.5f);
    Step(20); // 0.33 s
    EXPECT_TRUE(h);
    Step(20);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    // A new object in the recycled slot is not reachable through the old handle.
    GameObject* b = Create("B");
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_NE(Handle<GameObject>(b).Get(), nullptr);
}

TEST_F(LifecycleTest, LookupsInHierarchyOrder) {
    GameObject* root = Create("Root");
    GameObject* a = Create("A", &root->transform());
    GameObject* b = Create("B", &a->transform());
    GameObject* c = Create("C", &root->transform());
    GameObject* d = Create("D", &c->transform());
    for (GameObject* g : {a, b, c, d})
        Add(g, g->name());
    c->SetActive(false);
    // True includes inactive objects. The order is depth first: B, below A, comes before A's
    // sibling C.
    auto all = root->GetComponentsInChildren<Recorder>(true);
    std::vector<std::string> labels;
    for (auto* r : all)
        labels.push_back(r->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"A", "B", "C", "D"}));
    // Switching C off hides D as well, which leaves A and B.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 2u);
    // The search begins at the object itself, not at its parent.
    EXPECT_EQ(b->GetComponentInParent<Recorder>()->label, "B");
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(), nullptr);
    // A lookup by path finds D even though its parent is inactive.
    EXPECT_EQ(Find("/Root/C/D"), d);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Level"}]})", "one"));
    GameObject* keep = Create("Keep");
    engine->DontDestroyOnLoad(keep);
    Add(keep, "K");
    Take();
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Other"}]})", "two"));
    EXPECT_EQ(Find("Level"), nullptr);
    EXPECT_EQ(Find("Keep"), keep);
    // The kept object is not switched off and on again by the load: no hook runs at all.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, QuietComponentIsNotVisitedPerFrame) {
    // Asked of the type, without an instance. Quiet overrides no hook and so has no phases.
    EXPECT_EQ(PhasesOf<Quiet>(), 0u);
    EXPECT_EQ(PhasesOf<Recorder>(), 7u);
}

} // namespace
} // namespace fen::test
