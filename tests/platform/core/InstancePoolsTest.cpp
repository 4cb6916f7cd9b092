/*
 * Checks that a pool of template copies hands back a used copy as if it were new. The fixture
 * registers a component type, builds a template from JSON and takes copies through the engine,
 * while the component's hooks add to global counters. Tests compare those counters with the pool's
 * made, kept and out counts. Release and Destroy are requests whose effect is checked after a
 * Step, so the stepping between calls matters. Raw pointers are kept on purpose to recognise a
 * reused object, while handles show whether its former identity has ended.
 */
#include "support/SceneFixture.h"

#include "platform/core/InstancePools.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fen::test {
namespace {

// Counters live outside the component so that they outlast any copy and add up over all of them.
struct Hooks {
    int creates = 0, enables = 0, starts = 0, disables = 0, destroys = 0, ticks = 0, invoked = 0;
};
Hooks g_Hooks;

// A pooled component with serialized fields (one a reference into its own copy), runtime
// state the pool must put back through OnRenew, and a routine and a delayed call to stop.
class Pellet : public Behaviour {
public:
    float speed = 1.0f;
    std::string label = "plain";
    std::vector<float> marks;
    // The template gives this as a path, "@Pellet/Tip", which has to resolve to the child of the
    // same copy, not of another one.
    Handle<Transform> tip;
    int hits = 0; // runtime state
    bool renewed = false;

    // hits and renewed are not registered here, so resetting them falls to OnRenew; a new runtime
    // field needs a line there as well.
    static void Reflect(TypeBuilder<Pellet>& t) {
        t.Field("speed", &Pellet::speed).Field("label", &Pellet::label).Field("marks", &Pellet::marks);
        t.Field("tip", &Pellet::tip);
    }
    void OnCreate() override { ++g_Hooks.creates; }
    void OnEnable() override { ++g_Hooks.enables; }
    void OnStart() override { ++g_Hooks.starts; }
    void OnDisable() override { ++g_Hooks.disables; }
    void OnDestroy() override { ++g_Hooks.destroys; }
    // renewed is set so that a test can tell this hook ran, apart from hits being zero.
    void OnRenew(const Component&) override {
        hits = 0;
        renewed = true;
    }
    // Never finishes by itself, so a tick count that stands still proves the routine was stopped
    // from outside.
    Routine Tick() {
        for (;;) {
            ++g_Hooks.ticks;
            co_await NextFrame{};
        }
    }
};

class InstancePoolsTest : public SceneFixture {
protected:
    InstancePoolsTest() {
        // Registered before the template is used, because its JSON refers to the component by this
        // name.
        Types::Register<Pellet>("Pellet");
        // GoogleTest constructs a new fixture for each test, so the counts start from zero every
        // time.
        g_Hooks = {};
        // The values differ from the C++ defaults (speed 90 against 1, scale 2, layer 3), so a
        // copy reset to defaults instead of to the template would be caught.
        pellet = Template::FromJson("Pellet", nlohmann::json::parse(R"({
            "name": "Pellet", "tag": "Shot", "layer": 3, "scale": [2, 2, 2],
            "components": [{"type": "Pellet", "speed": 90, "label": "a pellet of the pool",
                            "marks": [1, 2, 3], "tip": "@Pellet/Tip"}],
            "children": [{"name": "Tip", "position": [0, 0, 0.5]},
                         {"name": "Trail", "active": false}]
        })"));
    }
    GameObject* Take(const glm::vec3& at = glm::vec3(0.0f), Transform* parent = nullptr) {
        // glm's quaternion constructor takes w first, so this is no rotation.
        return engine->Take(*pellet, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    }
    InstancePools::Counts Counts() const { return engine->pools().CountsOf(*pellet); }
    std::shared_ptr<Template> pellet;
};

TEST_F(InstancePoolsTest, ATakenAgainCopyReadsAsNew) {
    GameObject* go = Take({1.0f, 2.0f, 3.0f});
    ASSERT_NE(go, nullptr);
    auto* p = go->GetComponent<Pellet>();
    ASSERT_NE(p, nullptr);
    // OnStart is expected once a step has run, not from Take itself.
    Step();
    EXPECT_EQ(g_Hooks.starts, 1);
    // A life of use: every kind of value changed, a routine and a delayed call pending.
    Handle<GameObject> oldRoot(go);
    // Handles and raw pointers to the same objects are kept side by side: after reuse the pointers
    // must match again while the handles stay dead.
    Handle<Pellet> oldPellet(p);
    Handle<Transform> oldTip(p->tip);
    p->speed = 5.0f;
    p->label = "changed";
    p->marks = {9.0f};
    p->hits = 4;
    go->name("Renamed");
    go->tag("Untagged");
    go->layer(7);
    go->transform().localScale(glm::vec3(5.0f));
    go->transform().Find("Tip")->localPosition(glm::vec3(4.0f));
    go->transform().Find("Trail")->gameObject().SetActive(true);
    p->StartRoutine(p->Tick());
    p->InvokeAfter(0.5f, [] { ++g_Hooks.invoked; });
    // Gives the routine a frame to run, so the release interrupts something already under way.
    Step();
    engine->Release(go);
    Step();
    EXPECT_FALSE(oldRoot) << "a kept copy is out of reach";
    EXPECT_EQ(Counts().kept, 1u);
    EXPECT_EQ(engine->Find("Renamed"), nullptr) << "a kept copy is not in the scene";

    // Taken after the release, so any later tick would belong to the old life.
    const int ticks = g_Hooks.ticks;
    GameObject* again = Take({7.0f, 0.0f, 0.0f});
    EXPECT_EQ(again, go) << "the kept copy serves again";
    EXPECT_EQ(engine->pools().copiesMade(), 1u);
    // The storage is the same but the identity is not; without a new id, code still holding a
    // handle from the old life would act on the new one.
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldPellet);
    EXPECT_FALSE(oldTip);
    EXPECT_EQ(again->name(), "Pellet");
    EXPECT_EQ(again->tag(), "Shot");
    EXPECT_EQ(again->layer(), 3);
    EXPECT_TRUE(again->activeInHierarchy());
    // Position comes from the Take call, while scale and the children's placement come from the
    // template.
    EXPECT_EQ(again->transform().position(), glm::vec3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(again->transform().localScale(), glm::vec3(2.0f));
    Transform* tip = again->transform().Find("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->localPosition(), glm::vec3(0.0f, 0.0f, 0.5f));
    EXPECT_FALSE(again->transform().Find("Trail")->gameObject().activeSelf());
    EXPECT_EQ(p->speed, 90.0f);
    EXPECT_EQ(p->label, "a pellet of the pool");
    EXPECT_EQ(p->marks, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(p->tip.Get(), tip) << "a reference into the copy points into the copy, under its new id";
    EXPECT_EQ(p->hits, 0);
    EXPECT_TRUE(p->renewed);
    // OnCreate and OnEnable run once per life, not once per allocation: two takes of one object
    // count two.
    EXPECT_EQ(g_Hooks.creates, 2);
    EXPECT_EQ(g_Hooks.enables, 2);
    // Runs well past the 0.5 s delay, so a delayed call that survived the release would have fired
    // by now.
    Step(60);
    EXPECT_EQ(g_Hooks.starts, 2) << "the first-activation hook runs again";
    EXPECT_EQ(g_Hooks.ticks, ticks) << "the old life's routine stopped";
    EXPECT_EQ(g_Hooks.invoked, 0) << "the old life's delayed call was dropped";
    // Going back to the pool is not destruction, so OnDestroy stays silent.
    EXPECT_EQ(g_Hooks.destroys, 0);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

TEST_F(InstancePoolsTest, GrowsWhenShortAndReservesAhead) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(Take());
    EXPECT_EQ(Counts().made, 3u);
    EXPECT_EQ(Counts().out, 3u);
    for (GameObject* go : out)
        engine->Release(go);
    Step();
    EXPECT_EQ(Counts().kept, 3u);
    std::vector<GameObject*> again;
    for (int i = 0; i < 4; ++i)
        again.push_back(Take());
    EXPECT_EQ(Counts().made, 4u) << "three served again, one made";
    // Which kept copy comes out first is left open; the first three need only be among those
    // returned.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(out.begin(), out.end(), again[static_cast<size_t>(i)]), out.end());
    const Hooks before = g_Hooks;
    // The argument is a total that includes copies in use: with 4 out, reserving 10 builds 6 more,
    // giving made 10, kept 6, out 4.
    engine->pools().Reserve(*pellet, 10);
    EXPECT_EQ(Counts().made, 10u);
    EXPECT_EQ(Counts().kept, 6u);
    EXPECT_EQ(Counts().out, 4u);
    EXPECT_EQ(g_Hooks.creates, before.creates) << "a reserved copy runs no hook until it is taken";
    EXPECT_EQ(g_Hooks.enables, before.enables);
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(Take(), nullptr);
    EXPECT_EQ(Counts().made, 10u);
    EXPECT_EQ(g_Hooks.creates, before.creates + 6);
    Step();
    // No step has run since the four were taken, so their OnStart is still pending along with that
    // of the six: 4 + 6 = 10.
    EXPECT_EQ(g_Hooks.starts, before.starts + 10) << "the four taken before and the six reserved";
}

TEST_F(InstancePoolsTest, DestroyIsDestructionReleaseIsReturn) {
    GameObject* destroyed = Take();
    GameObject* released = Take();
    engine->Destroy(destroyed);
    engine->Release(released, 0.5f);
    Step();
    // The one still out is the copy whose delayed release has not come due.
    EXPECT_EQ(Counts().out, 1u) << "the destroyed copy left the pool";
    EXPECT_EQ(Counts().kept, 0u);
    EXPECT_TRUE(released->activeInHierarchy()) << "a delayed release waits";
    // With the step before it, 31 steps in total carry the copy past its 0.5 s delay.
    Step(30);
    EXPECT_EQ(Counts().kept, 1u);
    EXPECT_EQ(g_Hooks.destroys, 1);

    // A release of an object no pool made is a destruction.
    Handle<GameObject> plain(Create("Plain"));
    engine->Release(plain.Get());
    Step();
    EXPECT_FALSE(plain);

    // Released twice in one frame: kept once.
    GameObject* twice = Take();
    // The Take above emptied the pool, so a copy entered twice would show as 2 kept; it could then
    // be handed to two owners at once.
    engine->Release(twice);
    engine->Release(twice);
    Step();
    EXPECT_EQ(Counts().kept, 1u);
    EXPECT_EQ(Counts().out, 0u);
}

TEST_F(InstancePoolsTest, ACopyOnADestroyedObjectGoesBackToItsPool) {
    GameObject* duck = Create("Duck");
    // Parented to an ordinary object, as an effect attached to a character would be.
    GameObject* effect = Take(glm::vec3(0.0f), &duck->transform());
    Handle<GameObject> effectHandle(effect);
    engine->Destroy(duck);
    Step();
    EXPECT_FALSE(effectHandle);
    EXPECT_EQ(Counts().kept, 1u);
    // The parent's destruction must not run the copy's OnDestroy; the Take below then gets the
    // very same object back.
    EXPECT_EQ(g_Hooks.destroys, 0);
    EXPECT_EQ(Take(), effect);
}

TEST_F(InstancePoolsTest, WhatWasAddedGoesAndABrokenCopyIsNotKept) {
    GameObject* go = Take();
    // Added after creation: a component, a plain child and a pooled copy as a child.
    go->AddComponent<Pellet>();
    Handle<GameObject> plainChild(Create("Extra", &go->transform()));
    Handle<GameObject> pooledChild(Take(glm::vec3(0.0f), &go->transform()));
    engine->Release(go);
    Step();
    // The pooled child returns to its own pool entry instead of staying attached, or taking the
    // parent later would bring a second copy along.
    EXPECT_EQ(Counts().kept, 2u) << "the copy and the pooled child, each in the pool";
    EXPECT_FALSE(pooledChild);
    EXPECT_FALSE(plainChild);
    GameObject* again = Take();
    EXPECT_EQ(again->GetComponents<Pellet>().size(), 1u);
    // Tip and Trail, the template's own children. Either of the two kept copies may be served
    // here, and both must look like this.
    EXPECT_EQ(again->transform().childCount(), 2);
    engine->Release(again);
    Step();

    // A part destroyed by someone: the copy cannot come back as new, so it is destroyed.
    GameObject* broken = Take();
    engine->Destroy(&broken->transform().Find("Tip")->gameObject());
    Step();
    Handle<GameObject> brokenHandle(broken);
    engine->Release(broken);
    Step();
    EXPECT_FALSE(brokenHandle);
    // The one kept is the other copy from earlier in the test; the broken one is neither kept nor
    // counted as out.
    EXPECT_EQ(Counts().kept, 1u);
    EXPECT_EQ(Counts().out, 0u);
}

// Templates are told apart by more than name and address: one made after another of the same
// name was dropped (a test, a cleared cache) gets copies of its own content.
TEST_F(InstancePoolsTest, ATemplateOfTheSameNameMadeLaterHasItsOwnCopies) {
    // Leaves a copy of the first template in the pool, which a lookup by name alone would wrongly
    // serve below.
    engine->Release(Take());
    Step();
    pellet = Template::FromJson(
        "Pellet", nlohmann::json::parse(R"({"name": "Pellet", "components": [{"type": "Pellet", "speed": 7}]})"));
    GameObject* go = Take();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Pellet>()->speed, 7.0f);
    // The old template has two children and speed 90, so no children and speed 7 identify the new
    // content.
    EXPECT_EQ(go->transform().childCount(), 0);
}

TEST_F(InstancePoolsTest, ASceneSwitchWithCopiesOutDestroysThemAll) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Marsh"}]})", "first"));
    // Three situations meet the switch: a copy under a scene object, one with no parent, and one
    // waiting in the pool.
    Handle<GameObject> under(Take(glm::vec3(0.0f), &Find("Marsh")->transform()));
    Handle<GameObject> loose(Take());
    GameObject* kept = Take();
    engine->Release(kept);
    Step();
    ASSERT_EQ(Counts().kept, 1u);
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Range"}]})", "second"));
    Step();
    EXPECT_FALSE(under);
    EXPECT_FALSE(loose);
    EXPECT_EQ(Counts().made, 0u) << "the pools went with the scene";
    // The kept copy counts too: it had been taken once, so its OnDestroy is due along with those
    // of the two still out.
    EXPECT_EQ(g_Hooks.destroys, 3);
    // The template itself outlives the scene, and taking from it starts a new pool at one copy
    // made.
    GameObject* fresh = Take();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Counts().made, 1u);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

} // namespace
} // namespace fen::test
