/*
 * Counts what the props of a scene do, gives the counts out as JSON, and adds a console command
 * that moves the player to a named object. Event methods raise the counters of the report got from
 * Of, and Section turns them into JSON. The section callback and the command are handed no engine,
 * so both go through one process-wide pointer, set by the constructor, and must cope with it being
 * null.
 */
#include "kit/props/PropsReport.h"

#include "kit/player/FirstPersonController.h"
#include "kit/utils/TagsManager.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Report.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace Korvane {

namespace {
// Returned by reference so that the constructor and destructor can assign it. The pointer does not
// own the report.
PropsReport*& Latest() {
    static PropsReport* latest = nullptr;
    return latest;
}

// Indexed by pickup kind, so the order is part of the meaning: kind 2 counts as "firearms".
// Section reads one name per element of m_Pickups without a check, so both must keep the same
// length.
const char* const kKindNames[] = {"health", "melee", "firearms", "ammo", "thrown"};

// Depth first, the object itself before its children; the first exact match ends the walk. Active
// state is not looked at, which is why RangeCommand tests it afterwards.
fen::GameObject* FindBelow(fen::GameObject& at, const std::string& name) {
    if (at.name() == name)
        return &at;
    for (fen::Transform* child : at.transform().children())
        if (fen::GameObject* found = FindBelow(child->gameObject(), name))
            return found;
    return nullptr;
}

// The first object of that name in the running scene, searched through the hierarchy.
fen::GameObject* FindByName(const fen::Engine& engine, const std::string& name) {
    if (fen::GameObject* direct = engine.Find(name))
        return direct;
    for (fen::GameObject* root : engine.RootObjects())
        if (fen::GameObject* found = FindBelow(*root, name))
            return found;
    return nullptr;
}

// range go NAME [D]: stand D metres (default 1) in front of the object and look at it;
// range look NAME: only look at it.
fen::CommandResult RangeCommand(const std::vector<std::string>& args) {
    PropsReport* report = PropsReport::Current();
    if (!report)
        return fen::CommandResult::Fail("range: no props in the running scene");
    if (args.size() < 2 || (args[0] != "go" && args[0] != "look"))
        return fen::CommandResult::Fail("usage: range go NAME [DISTANCE] | range look NAME");
    fen::Engine& engine = report->engine();
    fen::GameObject* target = FindByName(engine, args[1]);
    if (!target || !target->activeInHierarchy())
        return fen::CommandResult::Fail("range: no object " + args[1]);
    fen::GameObject* player = engine.FindWithTag(TagsManager::PlayerTag);
    auto* fp = player ? player->GetComponent<FirstPersonController>() : nullptr;
    if (!fp)
        return fen::CommandResult::Fail("range: no player");
    // The middle of what can be hit (a bottle's pivot is its base, a camera's its mount).
    const fen::Collider* collider = target->GetComponentInChildren<fen::Collider>();
    const glm::vec3 at = collider ? collider->bounds().center : target->transform().position();
    if (args[0] == "go") {
        float distance = 1.0f;
        if (args.size() > 2) {
            char* end = nullptr;
            distance = std::strtof(args[2].c_str(), &end);
            // strtof leaves end at the first character it could not read, so "5m" is refused. The
            // range test is negated as a whole because NaN fails both comparisons and so ends up
            // here too.
            if (!end || *end != '\0' || !(distance >= 0.0f && distance <= 50.0f))
                return fen::CommandResult::Fail("range go: DISTANCE must be between 0 and 50, not " + args[2]);
        }
        glm::vec3 from = player->transform().position();
        // Level direction from the object to the player, so the player stays on the side already
        // taken and keeps its height. With the object at x 0, z 0, the player at x 3, z 4 and
        // distance 1, away becomes (0.6, 0, 0.8) and the player stands at x 0.6, z 0.8.
        glm::vec3 away(from.x - at.x, 0.0f, from.z - at.z);
        // A player right above or below the object gives a length near zero, which cannot be
        // normalized, so a fixed direction is used.
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
        player->transform().position({at.x + away.x * distance, from.y, at.z + away.z * distance});
    }
    // Comes after the move, since the direction to the point depends on where the player now
    // stands.
    fp->LookToward(at, true);
    return fen::CommandResult::Ok("at " + target->name());
}
} // namespace

PropsReport::PropsReport(fen::Engine& engine) : m_Engine(engine) { Latest() = this; }

PropsReport::~PropsReport() {
    // An older report may be destroyed after a newer one was made; it must not clear the newer
    // one's pointer.
    if (Latest() == this)
        Latest() = nullptr;
}

// Making the report runs its constructor, which also makes it the current one. A call that finds
// an existing report leaves Current as it was.
PropsReport& PropsReport::Of(fen::Engine& engine) {
    if (auto* r = engine.GetSystem<PropsReport>())
        return *r;
    return *engine.AddSystem<PropsReport>(engine);
}

PropsReport* PropsReport::Current() { return Latest(); }

void PropsReport::Install() {
    // Captures nothing and looks the report up at each call, so Install does not need an engine to
    // exist yet. Without a report the section is a JSON null.
    fen::Report::SetSection("props", []() -> nlohmann::json {
        PropsReport* r = Current();
        return r ? r->Section() : nlohmann::json();
    });
    fen::Console::Register("range",
                           "range go NAME [D]: stand D m (1) before an object and look at it; "
                           "range look NAME: look at it",
                           RangeCommand);
}

void PropsReport::PickupTaken(int kind, const std::string& name) {
    // A kind outside the array, such as 7, is left out of the counts by kind but still counted by
    // name, so the two totals can differ.
    if (kind >= 0 && kind < static_cast<int>(m_Pickups.size()))
        ++m_Pickups[static_cast<std::size_t>(kind)];
    ++m_PickupNames[name];
}

void PropsReport::DebrisSpawned(const std::string& name) { ++m_Debris[name]; }

void PropsReport::MeleeStrike(const std::string& target) { ++m_Strikes[target]; }

void PropsReport::CameraExploded(const std::string&) { ++m_CameraExplosions; }

void PropsReport::CameraRespawned(const std::string&) { ++m_CameraRespawns; }

int PropsReport::pickupsTaken(int kind) const {
    return kind >= 0 && kind < static_cast<int>(m_Pickups.size()) ? m_Pickups[static_cast<std::size_t>(kind)] : 0;
}

nlohmann::json PropsReport::Section() const {
    nlohmann::json j;
    // Each kind is listed even at zero, while the maps by name hold just the names that were
    // counted since the last reset.
    nlohmann::json kinds = nlohmann::json::object();
    for (std::size_t i = 0; i < m_Pickups.size(); ++i)
        kinds[kKindNames[i]] = m_Pickups[i];
    j["pickupsTaken"] = kinds;
    j["pickupsByName"] = m_PickupNames;
    j["debrisSpawned"] = m_Debris;
    j["meleeStrikes"] = m_Strikes;
    j["cameraExplosions"] = m_CameraExplosions;
    j["cameraRespawns"] = m_CameraRespawns;
    return j;
}

// The report outlives a scene, so the counters start again from zero here and describe one scene
// at a time.
void PropsReport::OnSceneLoaded() {
    m_Pickups = {};
    m_PickupNames.clear();
    m_Debris.clear();
    m_Strikes.clear();
    m_CameraExplosions = 0;
    m_CameraRespawns = 0;
}

} // namespace Korvane
