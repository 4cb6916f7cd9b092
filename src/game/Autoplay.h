#pragma once
// The autoplay hunter: plays the whole game through its input, as a person would. It
// reads what is on screen (menu panels, ducks, the camera's view) and answers only with
// input: clicks on menu buttons by object path, mouse motion for the look axes, the fire,
// zoom and reload controls. Nothing of the game is called, so the same hunter plays the
// stand-in and any player the hunt places in its blind.
#include "game/AutoplayAim.h"
#include "game/AutoplayConfig.h"
#include "game/AutoplayControls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fen {
class Engine;
class GameObject;
class InputState;
class Transform;
} // namespace fen

namespace fen::game {

class Autoplay : public EngineSystem {
public:
    Autoplay(Engine& engine, const AutoplayConfig& config);
    ~Autoplay() override;

    void OnFrameBegin() override;

    // The report's "autoplay" section.
    nlohmann::json Section() const;

    struct Tally {
        int played = 0, won = 0, lost = 0;
    };
    struct LevelRecord {
        int area = 0, gun = 0, level = 0;
        bool won = false;
        float seconds = 0.0f;  // game time from the first shot-ready frame to the result
        float timeLeft = 0.0f; // the level's clock at the result
        int shots = 0, hits = 0, kills = 0;
    };
    int levelsEnded() const { return m_Played; }
    // Aiming and shooting in a level under way (not in the menus or at a result).
    bool hunting() const { return m_Stage == Stage::Hunt; }
    int shots() const { return m_Shots; }
    int hits() const { return m_Hits; }
    // Projectile speed learnt from watching a shot fly; 0 while shots read as hitscan.
    float projectileSpeed() const { return m_Flight.speed(); }

private:
    enum class Stage { Menu, Hunt, Result };

    void Release(InputState& in);
    void Menu(InputState& in);
    void Hunt(InputState& in);
    void Result(InputState& in);
    void BeginLevel();
    void EndLevel(bool won);
    void ChooseNext(bool won);
    void BuildMenuPaths();
    bool TryClick(const std::string& path);

    void CollectDucks();
    void ChooseTarget(const Transform& eye);
    bool TargetPoint(fen::GameObject& duck, glm::vec3& centre, float& radius) const;
    void PlanShot(float angularRadius);
    void CheckHit();
    void WatchProjectiles(float dt);

    Engine& m_Engine;
    AutoplayConfig m_Config;
    AimSkill m_Skill;
    AimRandom m_Random;
    AutoplayControls m_Controls;
    Stage m_Stage = Stage::Menu;

    // Menu: the selection to play and the clicks that choose it.
    int m_Area = 0, m_Gun = 0, m_Level = 0;
    int m_LossesInRow = 0;
    std::array<std::string, 5> m_MenuPaths;
    int m_MenuStep = 0;
    float m_Wait = 0.0f;
    float m_StepTime = 0.0f;
    bool m_StuckReported = false;
    std::string m_ResultPath;

    // Hunt.
    std::vector<fen::GameObject*> m_Ducks; // this frame's live ducks, reused
    fen::Handle<fen::GameObject> m_Target;
    fen::Handle<fen::GameObject> m_PassedOver; // a duck given up on, and for how long yet
    float m_PassedFor = 0.0f;
    float m_OutOfRangeFor = 0.0f; // the target past the gun's range, this long
    glm::vec3 m_TargetLast{0.0f};
    glm::vec3 m_TargetVelocity{0.0f};
    bool m_HaveLast = false;
    float m_SeenFor = 0.0f;
    float m_SinceShot = 10.0f;
    float m_NoDucksFor = 0.0f;
    int m_ShotsSinceReload = 0;
    glm::vec2 m_Offset{0.0f}; // this shot's planned aim error, degrees
    bool m_ShotPlanned = false;
    bool m_ShotWide = false; // the planned shot goes wide on purpose
    bool m_LockClick = false;
    float m_CaptureWait = 0.0f;
    glm::vec2 m_Gain{0.2f, 0.2f}; // degrees of view per pixel of mouse motion, learnt
    glm::vec2 m_LastPixels{0.0f};
    float m_LastYaw = 0.0f, m_LastElevation = 0.0f;
    bool m_HaveView = false;
    // A shot in the air, until it is known to have hit or missed: each live duck at the
    // trigger with its health, and how long to wait for a loss.
    struct PendingShot {
        std::vector<std::pair<fen::Handle<fen::GameObject>, int>> ducks;
        float window = 0.0f;
        float distance = 0.0f;
        bool aimed = false; // not thrown wide on purpose: it tells the gun's range
    };
    void Resolve(const PendingShot& shot, bool hit);
    PendingShot m_Pull;
    // Shots followed at once, in slots kept from the start so following one allocates
    // nothing; more in the air than this and the oldest is taken as a miss.
    static constexpr size_t kMostPending = 8;
    std::array<PendingShot, kMostPending> m_Pending;
    size_t m_PendingCount = 0;
    void DropPending(size_t index);
    // The last pull of the trigger, until a shot is seen leaving or it is known not to.
    bool m_PullUnseen = false;
    float m_PullWait = 0.0f;
    int m_FlyingCount = 0;
    int m_DeadPulls = 0;
    float m_SinceFired = 0.0f;                              // since a shot was last seen leaving
    float m_Cycle = std::numeric_limits<float>::infinity(); // shortest time between two shots of this gun
    bool m_TimingCycle = false;                             // a shot seen since the level began or the last reload
    // Learning how the gun's shots fly from the first shots of each gun.
    FlightTable m_Flight;
    RangeBook m_Range;
    int m_FlightGun = -1;
    int m_ShotsWatched = 0;
    float m_WatchFor = 0.0f;
    float m_SinceTrigger = 0.0f;
    glm::vec3 m_TriggerEye{0.0f}, m_TriggerForward{0.0f, 0.0f, 1.0f};
    fen::Handle<fen::GameObject> m_Flying;

    // Level under way.
    double m_LevelStart = 0.0;
    int m_LevelShots = 0, m_LevelHits = 0;
    int m_CoinsAtStart = 0;

    // Totals.
    int m_Played = 0, m_Won = 0, m_Lost = 0;
    int m_Shots = 0, m_Hits = 0, m_Kills = 0;
    int m_CaptureClicks = 0;
    int m_Reloads = 0; // presses of the reload control
    double m_HuntSeconds = 0.0;
    long long m_CoinsEarned = 0;
    std::map<std::tuple<int, int>, Tally> m_ByAreaGun;
    struct WinTimes {
        int wins = 0;
        double total = 0.0;
        float best = 0.0f;
    };
    std::map<std::tuple<int, int, int>, WinTimes> m_WinTimes;
    // The latest levels, for replaying a soak's failure; older ones live on in the tallies.
    static constexpr size_t kKeptLevels = 200;
    std::vector<LevelRecord> m_Levels;
};

} // namespace fen::game
