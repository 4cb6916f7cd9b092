/*
 * Answers time queries from the current engine's TimeState, or from one fallback state when no
 * engine is current. The setters limit what they store, and the getters narrow the double times
 * and the 64-bit frame counter to float and int.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace fen {

namespace {
TimeState g_Fallback;
TimeState& T() {
    Engine* e = Engine::Current();
    return e ? e->time() : g_Fallback;
}
} // namespace

namespace Time {
float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float smoothDeltaTime() { return T().smoothDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero: 0 and -1 both become 0.0001.
void fixedDeltaTime(float value) { T().fixedDeltaTime = std::max(value, 0.0001f); }
float maximumDeltaTime() { return T().maximumDeltaTime; }
void maximumDeltaTime(float value) { T().maximumDeltaTime = std::max(value, 0.0001f); }
float timeScale() { return T().timeScale; }
// NaN needs its own test because clamp would let it through. -2 gives 0, and 250 gives 100.
void timeScale(float value) { T().timeScale = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kMaxTimeScale); }
float time() { return static_cast<float>(T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
float timeSinceLevelLoad() { return static_cast<float>(T().time - T().timeAtLevelLoad); }
int frameCount() { return static_cast<int>(T().frameCount); }
bool inPhysicsStep() { return T().inPhysicsStep; }
} // namespace Time

} // namespace fen
