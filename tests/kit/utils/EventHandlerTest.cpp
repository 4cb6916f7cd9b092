/*
 * Sends messages by method name to components and checks who answers: in these cases at most one
 * handler per component, declared by the component's own class, with the exact name and argument
 * count. Small test behaviours append a line to a shared list when called, and the tests compare
 * that list with the expected calls in order. The fixture empties the list and registers the
 * behaviours first, so that their methods can be found through reflection. A separate table checks
 * that tag tests compare the whole tag, case included.
 */
#include "kit/utils/KitFixture.h"

#include "kit/utils/EventHandler.h"
#include "kit/utils/TagsManager.h"
#include "platform/core/Reflect.h"

namespace Korvane::test {
namespace {

using Utils::EventHandler;

// Shared by the receivers in call order, so one comparison checks both who was called and in which
// sequence. It outlives a single test and has to be emptied before each use.
std::vector<std::string> g_Calls;

// Declares Hit with no argument.
class BaseReceiver : public fen::Behaviour {
public:
    void Hit() { g_Calls.push_back(gameObject().name() + ":Base.Hit"); }
    static void Reflect(fen::TypeBuilder<BaseReceiver>& t) { t.Method("Hit", &BaseReceiver::Hit); }
};

// Inherits Hit from its base but declares only Other itself.
class DerivedReceiver : public BaseReceiver {
public:
    void Other() { g_Calls.push_back("Derived.Other"); }
    static void Reflect(fen::TypeBuilder<DerivedReceiver>& t) {
        // Links the class to its base in the type data, yet Hit stays out of this class's own
        // method list, which the tests expect to hold Other alone.
        t.Inherit<BaseReceiver>();
        t.Method("Other", &DerivedReceiver::Other);
    }
};

// Two handlers of one name with different argument counts, in this order.
class TwoHandlers : public fen::Behaviour {
public:
    void HitWith(int v) { g_Calls.push_back("Two.Hit(" + std::to_string(v) + ")"); }
    void HitNone() { g_Calls.push_back("Two.Hit()"); }
    void HitAgain() { g_Calls.push_back("Two.HitAgain()"); }
    static void Reflect(fen::TypeBuilder<TwoHandlers>& t) {
        // All three are declared under the name "Hit", whatever their C++ names. With no argument
        // both HitNone and HitAgain fit and the one declared first answers, so swapping them would
        // change the expected calls.
        t.Method("Hit", &TwoHandlers::HitWith)
            .Method("Hit", &TwoHandlers::HitNone)
            .Method("Hit", &TwoHandlers::HitAgain);
    }
};

class OneArg : public fen::Behaviour {
public:
    void Hit(int v) { g_Calls.push_back("One.Hit(" + std::to_string(v) + ")"); }
    static void Reflect(fen::TypeBuilder<OneArg>& t) { t.Method("Hit", &OneArg::Hit); }
};

class EventHandlerTest : public KitFixture {
protected:
    EventHandlerTest() {
        // A new fixture object is built for every test, so this clears what the test before left
        // in the list.
        g_Calls.clear();
        fen::Types::Register<BaseReceiver>("TestBaseReceiver");
        fen::Types::Register<DerivedReceiver>("TestDerivedReceiver");
        fen::Types::Register<TwoHandlers>("TestTwoHandlers");
        fen::Types::Register<OneArg>("TestOneArg");
    }
};

struct SendCase {
    const char* what;
    const char* method;
    std::vector<fen::Value> parameters;
    std::vector<std::string> expected;
};

TEST_F(EventHandlerTest, OneHandlerPerComponentOwnClassOnly) {
    fen::GameObject* go = Create("Target");
    // The order of the components is the order of the expected calls. "Hit" without arguments
    // skips this one, whose Hit is inherited, then finds HitNone, passes OneArg for its argument
    // count and ends at BaseReceiver.
    go->AddComponent<DerivedReceiver>();
    go->AddComponent<TwoHandlers>();
    go->AddComponent<OneArg>()->enabled(false); // disabled components still answer
    go->AddComponent<BaseReceiver>();
    const SendCase cases[] = {
        {"no argument: first own match, base-class handler skipped", "Hit", {}, {"Two.Hit()", "Target:Base.Hit"}},
        {"one argument reaches both one-argument handlers", "Hit", {fen::Value(5)}, {"Two.Hit(5)", "One.Hit(5)"}},
        {"names are case-sensitive", "hit", {}, {}},
        {"no handler takes two arguments", "Hit", {fen::Value(1), fen::Value(2)}, {}},
        {"unknown name is silent", "Nothing", {}, {}},
        {"own method of the derived class", "Other", {}, {"Derived.Other"}},
    };
    for (const SendCase& c : cases) {
        g_Calls.clear();
        // Send hands back a reference to the object it was given, hence the comparison of
        // addresses.
        EXPECT_EQ(&EventHandler::Send(*go, c.method, c.parameters), go);
        EXPECT_EQ(g_Calls, c.expected) << c.what;
    }
    // A wrong name, a wrong case or a wrong argument count leaves no error in the log.
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

TEST_F(EventHandlerTest, ComponentFormAndMethodList) {
    fen::GameObject* go = Create("Target");
    auto* derived = go->AddComponent<DerivedReceiver>();
    auto* two = go->AddComponent<TwoHandlers>();
    EXPECT_EQ(EventHandler::Send(two, "Hit"), two);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Two.Hit()"}));

    // Writes each method as name/argument count. HitNone and HitAgain both come out as "Hit/0", so
    // the list shows that duplicates are kept in the order of declaration.
    auto names = [](const fen::Component& c) {
        std::vector<std::string> out;
        for (const fen::MethodInfo* m : EventHandler::GetMethods(c))
            out.push_back(m->name + "/" + std::to_string(m->argCount));
        return out;
    };
    EXPECT_EQ(names(*derived), std::vector<std::string>{"Other/0"});
    EXPECT_EQ(names(*two), (std::vector<std::string>{"Hit/1", "Hit/0", "Hit/0"}));
}

TEST_F(EventHandlerTest, TagsAreExactAndCaseSensitive) {
    struct TagCase {
        const char* tag;
        bool player, npc, pickup;
    };
    const TagCase cases[] = {
        {"Player", true, false, false},
        {"player", false, false, false},
        {"KVN/NonPlayerCharacter", false, true, false},
        {"KVN/Pickup", false, false, true},
        {"KVN/pickup", false, false, false},
        {"Untagged", false, false, false},
    };
    for (const TagCase& c : cases) {
        fen::GameObject* go = Create("Tagged");
        go->tag(c.tag);
        const fen::Transform* t = &go->transform();
        EXPECT_EQ(TagsManager::IsPlayer(go), c.player) << c.tag;
        EXPECT_EQ(TagsManager::IsPlayer(t), c.player) << c.tag;
        EXPECT_EQ(TagsManager::IsNPC(t), c.npc) << c.tag;
        EXPECT_EQ(TagsManager::IsPickup(t), c.pickup) << c.tag;
    }
    // The cast chooses the game object form, since a bare nullptr would fit the transform form as
    // well. A null object is simply not the player.
    EXPECT_FALSE(TagsManager::IsPlayer(static_cast<const fen::GameObject*>(nullptr)));
}

} // namespace
} // namespace Korvane::test
