#pragma once
// What the props of the running scene did, for the run report's "props" section: pickups
// taken by kind, objects broken into debris, melee strikes landed and the security
// cameras' explosions and returns. One per engine, made on first use; the report and the
// "range" console command read the one of the engine that made it last.
#include "platform/core/EngineSystem.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <string>

namespace fen {
class Engine;
}

namespace Korvane {

class PropsReport : public fen::EngineSystem {
public:
    explicit PropsReport(fen::Engine& engine);
    ~PropsReport() override;
    PropsReport(const PropsReport&) = delete;
    PropsReport& operator=(const PropsReport&) = delete;

    static PropsReport& Of(fen::Engine& engine);
    // The report of the engine that made one last; null when none is alive.
    static PropsReport* Current();
    // The "props" report section and the "range" console command.
    static void Install();

    void PickupTaken(int kind, const std::string& name);
    void DebrisSpawned(const std::string& name);
    void MeleeStrike(const std::string& target);
    void CameraExploded(const std::string& name);
    void CameraRespawned(const std::string& name);

    int pickupsTaken(int kind) const;
    fen::Engine& engine() const { return m_Engine; }
    nlohmann::json Section() const;

    void OnSceneLoaded() override;

private:
    fen::Engine& m_Engine;
    std::array<int, 5> m_Pickups{};
    std::map<std::string, int> m_PickupNames;
    std::map<std::string, int> m_Debris;
    std::map<std::string, int> m_Strikes;
    int m_CameraExplosions = 0;
    int m_CameraRespawns = 0;
};

} // namespace Korvane
