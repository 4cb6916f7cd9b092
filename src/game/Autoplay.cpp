#include "game/Autoplay.h"

#include "game/AutoplayScene.h"

#include "hunt/GamePlay.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/TimerScript.h"
#include "hunt/gameplayUiManager.h"
#include "kit/damage/Health.h"
#include "menus/gameUiManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Report.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Types.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fen::game {

namespace {

constexpr float kDegrees = 57.29577951f;
// Gun and area counts of the menu; a click on a button that is not there just fails.
constexpr int kAreas = 3;
constexpr int kGuns = 3;
constexpr int kLevelsPerArea = 10;
// The least look gain kept, degrees per unit of motion sent.
constexpr float kLeastGain = 0.01f;
// Seconds the hunter waits with every duck out of the gun's range before a long shot.
constexpr float kLongShotWait = 4.0f;
// Seconds the hunter chases one duck before it tries another.
constexpr float kPatience = 10.0f;
// A held menu step this long means the hunter cannot get on.
constexpr float kStuckSeconds = 60.0f;
const std::string kAdClose = "/Ad Overlay/Ad/Close";

} // namespace

Autoplay::Autoplay(Engine& engine, const AutoplayConfig& config)
    : m_Engine(engine), m_Config(config), m_Skill{config.skill}, m_Random(config.seed), m_Controls(config.device) {
    m_Area = config.area;
    m_Gun = config.gun;
    m_Level = config.level;
    m_Ducks.reserve(256);
    m_Pull.ducks.reserve(256);
    for (PendingShot& slot : m_Pending)
        slot.ducks.reserve(256);
    m_Levels.reserve(kKeptLevels);
    m_CoinsAtStart = Prefs::GetInt("Coins", 0);
    BuildMenuPaths();
    Report::SetSection("autoplay", [this] { return Section(); });
}

Autoplay::~Autoplay() { Report::RemoveSection("autoplay"); }

void Autoplay::BuildMenuPaths() {
    m_MenuPaths = {"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area" + std::to_string(m_Area + 1),
                   "/Canvas/gunSelection/Gun" + std::to_string(m_Gun + 1),
                   "/Canvas/LevelSelection/Grid/Level" + std::to_string(m_Level + 1), "/Canvas/startGameBg/Start"};
    m_MenuStep = 0;
    m_StepTime = 0.0f;
}

bool Autoplay::TryClick(const std::string& path) {
    UiSystem* ui = UiSystem::Current();
    return ui && ui->Click(path).ok;
}

void Autoplay::OnFrameBegin() {
    InputSystem* system = InputSystem::Current();
    if (!system || m_Engine.quitRequested())
        return;
    InputState& in = system->state();
    Release(in);
    GamePlay* game = GamePlay::instance.Get();
    if (game && (m_Stage == Stage::Menu) && game->gameState == GameState::PLAYING)
        BeginLevel();
    if (m_Stage == Stage::Hunt && !game)
        m_Stage = Stage::Menu; // left the hunt some other way
    switch (m_Stage) {
    case Stage::Menu: Menu(in); break;
    case Stage::Hunt: Hunt(in); break;
    case Stage::Result: Result(in); break;
    }
}

// A tap lasts one frame: what was pressed last frame is let go now.
void Autoplay::Release(InputState& in) {
    m_Controls.Release(in);
    if (m_LockClick) {
        in.SetMouseButton(0, false);
        m_LockClick = false;
    }
}

void Autoplay::Menu(InputState& in) {
    (void)in;
    const float dt = Time::unscaledDeltaTime();
    if (!gameUiManager::instance.Get())
        return; // splash, loading or the hunt coming up
    m_StepTime += dt;
    m_Wait -= dt;
    if (m_Wait > 0.0f)
        return;
    // An advert in the way is closed first, as a person would.
    if (TryClick(kAdClose)) {
        m_Wait = 0.3f;
        return;
    }
    if (m_MenuStep >= static_cast<int>(m_MenuPaths.size()))
        return;
    if (TryClick(m_MenuPaths[m_MenuStep])) {
        ++m_MenuStep;
        m_StepTime = 0.0f;
        m_Wait = 0.3f;
        return;
    }
    m_Wait = 0.25f;
    // A locked level: play the first of the area instead.
    if (m_MenuStep == 3 && m_StepTime > 5.0f && m_Level > 0 && !m_Config.fixedSelection) {
        m_Level = 0;
        m_MenuPaths[3] = "/Canvas/LevelSelection/Grid/Level1";
        m_StepTime = 0.0f;
    }
    // The main menu shows again after an advert or a result: start the clicks over.
    if (m_MenuStep > 0 && m_StepTime > 3.0f && TryClick(m_MenuPaths[0])) {
        m_MenuStep = 1;
        m_StepTime = 0.0f;
    }
    if (m_StepTime > kStuckSeconds && !m_StuckReported) {
        m_StuckReported = true;
        Log::Error("Autoplay cannot get past a menu button: " + m_MenuPaths[m_MenuStep]);
    }
}

void Autoplay::BeginLevel() {
    // The level is the one the hunter chose (or was given): how the menu stores a choice
    // is the game's business.
    m_Stage = Stage::Hunt;
    m_LevelStart = Time::time();
    m_LevelShots = m_LevelHits = 0;
    m_Target.Reset();
    m_HaveLast = m_HaveView = m_ShotPlanned = false;
    m_PendingCount = 0;
    m_SinceShot = 10.0f;
    m_SeenFor = m_NoDucksFor = m_OutOfRangeFor = 0.0f;
    m_CaptureWait = 0.0f;
    m_StuckReported = false;
    // Another gun's shots fly their own way.
    if (m_Gun != m_FlightGun) {
        m_Flight.Clear();
        m_Range.Clear();
        m_FlightGun = m_Gun;
        m_ShotsWatched = 0;
        m_Cycle = std::numeric_limits<float>::infinity();
    }
    m_WatchFor = 0.0f;
    m_Flying.Reset();
    m_PullUnseen = false;
    m_FlyingCount = 0;
    m_DeadPulls = 0;
    m_TimingCycle = false;
}

void Autoplay::Hunt(InputState& in) {
    GamePlay* game = GamePlay::instance.Get();
    // The winning shot's hit shows in the frame the level ends.
    CheckHit();
    if (game->gameState == GameState::WIN || game->gameState == GameState::LOSE) {
        m_Controls.LetGo(in);
        EndLevel(game->gameState == GameState::WIN);
        return;
    }
    const float dt = Time::deltaTime();
    if (game->gameState != GameState::PLAYING || dt <= 0.0f)
        return; // paused or not begun
    Camera* camera = Camera::main();
    if (!camera)
        return;
    const Transform& eye = camera->transform();
    const glm::vec3 forward = eye.forward();
    const float yaw = YawOf(forward), elevation = ElevationOf(forward);
    // How far the view turned for last frame's motion tells the look's gain.
    // The gun's kick turns the view too; those frames say nothing of the mouse.
    if (m_HaveView && m_SinceShot > 0.3f) {
        const float turned[2] = {AngleDelta(m_LastYaw, yaw), elevation - m_LastElevation};
        for (int axis = 0; axis < 2; ++axis) {
            const float px = m_LastPixels[axis];
            // A view that hardly moved (held at the end of its tilt, say) tells nothing; and a
            // gain worn down to nothing would send no motion and so never learn again.
            if (std::fabs(px) >= 0.005f * m_Controls.lookLimit() && std::fabs(turned[axis]) > 0.02f) {
                const float g = std::clamp(turned[axis] / px, -5.0f, 5.0f);
                const float next = 0.7f * m_Gain[axis] + 0.3f * g;
                if (std::fabs(next) >= kLeastGain)
                    m_Gain[axis] = next;
            }
        }
    }
    m_LastYaw = yaw;
    m_LastElevation = elevation;
    m_HaveView = true;
    m_LastPixels = glm::vec2(0.0f);
    m_SinceShot += dt;
    m_SinceFired += dt;
    WatchProjectiles(dt);
    const int flying = CountProjectiles(m_Engine);
    if (m_PullUnseen) {
        if (flying > m_FlyingCount) {
            m_PullUnseen = false;
            m_DeadPulls = 0;
            // The quickest the gun has fired twice in a level: how long it takes to cycle
            // (a reload between two shots only makes the time longer).
            if (m_TimingCycle)
                m_Cycle = std::min(m_Cycle, m_SinceFired);
            m_TimingCycle = true;
            m_SinceFired = 0.0f;
            ++m_Shots;
            ++m_LevelShots;
            ++m_ShotsSinceReload;
            if (m_PendingCount >= kMostPending) {
                Resolve(m_Pending.front(), false); // given up on: a miss
                DropPending(0);
            }
            m_Pending[m_PendingCount++] = m_Pull;
        } else if ((m_PullWait -= dt) <= 0.0f) {
            m_PullUnseen = false;
            if (m_WatchFor > 0.0f) {
                m_WatchFor = 0.0f;
                --m_ShotsWatched;
            }
            // Pull after pull with nothing leaving, for well over the time this gun takes
            // to cycle: the magazine is dry. A quick hunter pulls three times while the
            // rifle works its bolt; taken for dry, each reload cost it the seconds of the
            // reload clip with the magazine still nearly full.
            const float cycled = std::isfinite(m_Cycle) ? 1.5f * m_Cycle : 0.0f;
            if (++m_DeadPulls >= 2 && m_SinceFired > std::max(1.5f, cycled)) {
                m_Controls.Reload(m_Engine, in);
                ++m_Reloads;
                m_ShotsSinceReload = 0;
                m_DeadPulls = 0;
            }
        }
    }
    m_FlyingCount = flying;

    // A free cursor is captured with a click first, as on the desktop; the game takes a
    // moment to lock it, so one click, then a wait.
    m_CaptureWait -= dt;
    if (m_Controls.needsCursorLock() && Input::cursorLockState() != ECursorLockMode::Locked) {
        if (m_CaptureWait <= 0.0f) {
            in.SetMouseButton(0, true);
            m_LockClick = true;
            m_CaptureWait = 1.0f;
            ++m_CaptureClicks;
        }
        return;
    }

    CollectDucks();
    ChooseTarget(eye);
    fen::GameObject* duck = m_Target.Get();
    if (!duck) {
        m_NoDucksFor += dt;
        // A lull: top up the magazine.
        if (m_NoDucksFor > 1.5f && m_ShotsSinceReload > 0) {
            m_Controls.Reload(m_Engine, in);
            ++m_Reloads;
            m_ShotsSinceReload = 0;
        }
        return;
    }
    m_NoDucksFor = 0.0f;
    glm::vec3 centre;
    float radius = 0.3f;
    TargetPoint(*duck, centre, radius);
    if (m_HaveLast) {
        const glm::vec3 v = (centre - m_TargetLast) / dt;
        m_TargetVelocity = m_SeenFor > 0.0f ? 0.6f * m_TargetVelocity + 0.4f * v : v;
    }
    m_TargetLast = centre;
    m_HaveLast = true;
    m_SeenFor += dt;
    m_PassedFor -= dt;

    const glm::vec3 origin = eye.position();
    const glm::vec3 aim = LeadPoint(origin, centre, m_TargetVelocity, m_Flight);
    const float distance = std::max(glm::length(aim - origin), 0.5f);
    const float angularRadius = std::atan(radius / distance) * kDegrees;
    if (!m_ShotPlanned)
        PlanShot(angularRadius);
    const float wantYaw = YawOf(aim - origin) + m_Offset.x;
    const float wantElevation = ElevationOf(aim - origin) + m_Offset.y;
    glm::vec2 error(AngleDelta(yaw, wantYaw), wantElevation - elevation);

    // Turn toward it no faster than the hunter can, a little short each frame so a lagging
    // look does not overshoot.
    const float most = m_Skill.TurnRate() * dt;
    glm::vec2 turn = error * 0.6f;
    const float len = glm::length(turn);
    if (len > most)
        turn *= most / len;
    glm::vec2 pixels(0.0f);
    for (int axis = 0; axis < 2; ++axis)
        if (std::fabs(m_Gain[axis]) > 0.001f)
            pixels[axis] = turn[axis] / m_Gain[axis];
    if (pixels != glm::vec2(0.0f))
        m_LastPixels = m_Controls.Look(m_Engine, in, pixels);

    // Long shots with the sight up.
    // Past the gun's range the hunter holds fire and waits for the duck to come closer,
    // but not for ever: with nothing in reach for a while, a long shot beats none.
    m_OutOfRangeFor = m_Range.InRange(distance) ? 0.0f : m_OutOfRangeFor + dt;
    const bool inRange = m_OutOfRangeFor < kLongShotWait;
    m_Controls.Zoom(m_Engine, in, m_Skill.skill >= 0.5f && distance > 40.0f && inRange);

    const bool onMark = glm::length(error) <= std::max(angularRadius * m_Skill.Tolerance(), 0.05f);
    // The look down the sights last: only a shot about to be taken needs it.
    if (onMark && inRange && m_SeenFor >= m_Skill.ReactionTime() && m_SinceShot >= m_Skill.ShotInterval() &&
        ClearLineOfSight(eye, distance - radius)) {
        m_Controls.Fire(m_Engine, in);
        m_SinceShot = 0.0f;
        m_ShotPlanned = false;
        // A pull counts as a shot once the shot is seen leaving: a gun still cycling or
        // empty only clicks.
        m_PullUnseen = true;
        m_PullWait = 0.3f;
        // Any duck the shot strikes makes it a hit: a pellet of the spread or a bullet
        // passing the one aimed at may find another.
        m_Pull.ducks.clear();
        for (fen::GameObject* d : m_Ducks)
            m_Pull.ducks.push_back({d, HealthOf(d)});
        float flightTime = 0.0f, drop = 0.0f;
        m_Flight.At(distance, flightTime, drop);
        // Before any flight is seen the shot's time is unknown: wait as long as a shot lives.
        m_Pull.window = m_Flight.ready() ? 1.5f * flightTime + 0.5f : 2.5f;
        m_Pull.distance = distance;
        m_Pull.aimed = !m_ShotWide;
        // Watch the shot fly when no earlier one is still in the air to be mistaken for it.
        if (m_ShotsWatched < FlightTable::kFlights && m_WatchFor <= 0.0f && !AnyProjectile(m_Engine)) {
            ++m_ShotsWatched;
            m_WatchFor = 1.5f;
            m_SinceTrigger = 0.0f;
            m_TriggerEye = origin;
            m_TriggerForward = forward;
            m_Flying.Reset();
            m_Flight.BeginFlight();
        }
    }
}

void Autoplay::PlanShot(float angularRadius) {
    m_ShotPlanned = true;
    const float turn = m_Random.Value() * 6.2831853f;
    const glm::vec2 way(std::cos(turn), std::sin(turn));
    if (m_Random.Value() < m_Skill.MissChance()) {
        // Wide by three to five times the duck's size: a clean miss, whatever the spread.
        m_Offset = way * angularRadius * (3.0f + 2.0f * m_Random.Value());
        m_ShotWide = true;
        return;
    }
    m_ShotWide = false;
    m_Offset = way * angularRadius * 0.3f * m_Random.Value();
}

void Autoplay::CheckHit() {
    // Shots in the air, oldest first. A duck's loss is the oldest shot's hit; the later
    // shots then wait for a loss of their own, so one pellet is not two hits.
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < m_PendingCount;) {
        PendingShot& shot = m_Pending[i];
        const bool struck = std::any_of(shot.ducks.begin(), shot.ducks.end(), [](const auto& entry) {
            fen::GameObject* duck = entry.first.Get();
            return !duck || HealthOf(duck) < entry.second;
        });
        if (struck) {
            Resolve(shot, true);
            ++m_Hits;
            ++m_LevelHits;
            for (size_t later = i + 1; later < m_PendingCount; ++later)
                for (auto& entry : m_Pending[later].ducks)
                    entry.second = std::min(entry.second, HealthOf(entry.first.Get()));
            DropPending(i);
            continue;
        }
        shot.window -= dt;
        if (shot.window <= 0.0f) {
            Resolve(shot, false);
            DropPending(i);
            continue;
        }
        ++i;
    }
}

void Autoplay::DropPending(size_t index) {
    // The later shots move up a slot; the dropped one's list goes to the end for reuse.
    std::rotate(m_Pending.begin() + static_cast<std::ptrdiff_t>(index),
                m_Pending.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                m_Pending.begin() + static_cast<std::ptrdiff_t>(m_PendingCount));
    --m_PendingCount;
}

void Autoplay::Resolve(const PendingShot& shot, bool hit) {
    if (shot.aimed)
        m_Range.Record(shot.distance, hit);
}

void Autoplay::WatchProjectiles(float dt) {
    if (m_WatchFor <= 0.0f)
        return;
    m_WatchFor -= dt;
    m_SinceTrigger += dt;
    fen::GameObject* flying = m_Flying.Get();
    if (!flying) {
        flying = AnyProjectile(m_Engine);
        if (!flying)
            return;
        m_Flying = flying;
    }
    // Along the line the view had at the trigger, and the fall below it.
    const glm::vec3 q = flying->transform().position() - m_TriggerEye;
    const float along = glm::dot(q, m_TriggerForward);
    const glm::vec3 off = q - m_TriggerForward * along;
    m_Flight.AddSample(along, m_SinceTrigger, -off.y);
}

void Autoplay::CollectDucks() {
    m_Ducks.clear();
    for (fen::GameObject* root : m_Engine.RootObjects())
        game::CollectDucks(*root, m_Ducks);
}

bool Autoplay::TargetPoint(fen::GameObject& duck, glm::vec3& centre, float& radius) const {
    Collider* collider = BodyOf(duck);
    // A ball is read from its own shape; asking the physics world for bounds would sync
    // every moved transform first.
    if (auto* ball = dynamic_cast<SphereCollider*>(collider)) {
        const Transform& t = ball->transform();
        const glm::vec3 scale = t.lossyScale();
        centre = t.TransformPoint(ball->center());
        radius =
            std::max(ball->radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}), 0.1f);
        return true;
    }
    if (collider) {
        const Bounds b = collider->bounds();
        centre = b.center;
        radius = std::max(std::min({b.extents.x, b.extents.y, b.extents.z}), 0.1f);
        return true;
    }
    centre = duck.transform().position();
    radius = 0.3f;
    return false;
}

void Autoplay::ChooseTarget(const Transform& eye) {
    fen::GameObject* current = m_Target.Get();
    const bool alive = current && std::find(m_Ducks.begin(), m_Ducks.end(), current) != m_Ducks.end();
    // A duck chased this long without falling is behind something or out of reach: try
    // another, and leave that one alone for a while.
    if (alive && (m_SeenFor < kPatience || m_Ducks.size() < 2))
        return;
    if (alive) {
        m_PassedOver = current;
        m_PassedFor = kPatience;
    }
    // The duck nearest the crosshair.
    const glm::vec3 origin = eye.position(), forward = eye.forward();
    fen::GameObject* best = nullptr;
    float bestDot = -2.0f;
    for (fen::GameObject* duck : m_Ducks) {
        if (duck == m_PassedOver.Get() && m_PassedFor > 0.0f && m_Ducks.size() > 1)
            continue;
        glm::vec3 centre;
        float radius;
        TargetPoint(*duck, centre, radius);
        const glm::vec3 to = centre - origin;
        const float len = glm::length(to);
        const float dot = len > 0.0f ? glm::dot(to / len, forward) : 1.0f;
        if (dot > bestDot) {
            bestDot = dot;
            best = duck;
        }
    }
    m_Target = best;
    m_HaveLast = false;
    m_SeenFor = 0.0f;
    m_ShotPlanned = false;
    m_TargetVelocity = glm::vec3(0.0f);
}

void Autoplay::EndLevel(bool won) {
    m_Stage = Stage::Result;
    m_Wait = 1.0f;
    const float seconds = static_cast<float>(Time::time() - m_LevelStart);
    gameplayUiManager* hud = gameplayUiManager::instance.Get();
    TimerScript* timer = m_Engine.FindObjectOfType<TimerScript>(true);
    LevelRecord r;
    r.area = m_Area;
    r.gun = m_Gun;
    r.level = m_Level;
    r.won = won;
    r.seconds = seconds;
    r.timeLeft = timer ? std::max(timer->remainingTime, 0.0f) : 0.0f;
    r.shots = m_LevelShots;
    r.hits = m_LevelHits;
    r.kills = hud ? hud->killCount : 0;
    if (m_Levels.size() >= kKeptLevels)
        m_Levels.erase(m_Levels.begin());
    m_Levels.push_back(r);
    ++m_Played;
    (won ? m_Won : m_Lost) += 1;
    m_Kills += r.kills;
    m_HuntSeconds += seconds;
    Tally& t = m_ByAreaGun[{m_Area, m_Gun}];
    ++t.played;
    (won ? t.won : t.lost) += 1;
    if (won) {
        WinTimes& w = m_WinTimes[{m_Area, m_Gun, m_Level}];
        w.best = w.wins == 0 ? seconds : std::min(w.best, seconds);
        ++w.wins;
        w.total += seconds;
    }
    if (m_Config.levels && m_Played >= *m_Config.levels) {
        m_Engine.RequestQuit();
        return;
    }
    ChooseNext(won);
}

void Autoplay::ChooseNext(bool won) {
    const char* panel = won ? "/HUD/gameWin/" : "/HUD/gameLoos/";
    if (m_Config.fixedSelection) {
        m_ResultPath = std::string(panel) + "Replay";
        return;
    }
    // Win to go on; after three losses in a row give that level a rest. Each new level
    // takes the next gun, so every gun sees every area.
    m_LossesInRow = won ? 0 : m_LossesInRow + 1;
    if (won || m_LossesInRow >= 3) {
        m_LossesInRow = 0;
        m_Gun = (m_Gun + 1) % kGuns;
        if (++m_Level >= kLevelsPerArea || !won) {
            m_Level = 0;
            m_Area = (m_Area + 1) % kAreas;
        }
    }
    m_ResultPath = std::string(panel) + "Home";
    BuildMenuPaths();
}

void Autoplay::Result(InputState& in) {
    (void)in;
    m_Wait -= Time::unscaledDeltaTime();
    if (m_Wait > 0.0f)
        return;
    if (TryClick(kAdClose) || TryClick(m_ResultPath)) {
        m_Stage = Stage::Menu;
        m_Wait = 0.3f;
        return;
    }
    m_Wait = 0.25f;
}

nlohmann::json Autoplay::Section() const {
    nlohmann::json j;
    j["skill"] = m_Config.skill;
    j["levelsPlayed"] = m_Played;
    j["levelsWon"] = m_Won;
    j["levelsLost"] = m_Lost;
    j["shots"] = m_Shots;
    j["captureClicks"] = m_CaptureClicks;
    j["reloads"] = m_Reloads;
    j["hits"] = m_Hits;
    j["accuracy"] = m_Shots > 0 ? static_cast<double>(m_Hits) / m_Shots : 0.0;
    j["kills"] = m_Kills;
    j["killsPerMinute"] = m_HuntSeconds > 0.0 ? m_Kills / (m_HuntSeconds / 60.0) : 0.0;
    j["huntSeconds"] = m_HuntSeconds;
    j["coinsEarned"] = Prefs::GetInt("Coins", 0) - m_CoinsAtStart;
    j["projectileSpeed"] = m_Flight.speed();
    // The range learnt for the gun in hand, where aimed shots began to miss; none yet: null.
    if (const float range = m_Range.range(); std::isfinite(range))
        j["gunRange"] = range;
    else
        j["gunRange"] = nullptr;
    j["input"] = m_Config.device == AutoplayDevice::Gamepad ? "gamepad"
                 : m_Config.device == AutoplayDevice::Touch ? "touch"
                                                            : "mouse";
    nlohmann::json byAreaGun = nlohmann::json::array();
    for (const auto& [key, t] : m_ByAreaGun)
        byAreaGun.push_back({{"area", std::get<0>(key)},
                             {"gun", std::get<1>(key)},
                             {"played", t.played},
                             {"won", t.won},
                             {"lost", t.lost}});
    j["byAreaGun"] = byAreaGun;
    nlohmann::json winTimes = nlohmann::json::array();
    for (const auto& [key, w] : m_WinTimes)
        winTimes.push_back({{"area", std::get<0>(key)},
                            {"gun", std::get<1>(key)},
                            {"level", std::get<2>(key)},
                            {"wins", w.wins},
                            {"meanSeconds", w.total / w.wins},
                            {"bestSeconds", w.best}});
    j["timeToWin"] = winTimes;
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& r : m_Levels)
        levels.push_back({{"area", r.area},
                          {"gun", r.gun},
                          {"level", r.level},
                          {"result", r.won ? "win" : "lose"},
                          {"seconds", r.seconds},
                          {"timeLeft", r.timeLeft},
                          {"shots", r.shots},
                          {"hits", r.hits},
                          {"kills", r.kills}});
    j["levels"] = levels;
    return j;
}

} // namespace fen::game
