#pragma once
// An animator controller asset: named parameters, layers of states and the transitions
// between them. Immutable once loaded; animators share one instance per asset name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

// Parameter ids are this hash of the name; Animator::StringToHash returns the same value.
int AnimatorStringToHash(std::string_view name);

enum class EAnimatorParameterType { Float, Int, Bool, Trigger };

const char* ToString(EAnimatorParameterType type);

struct AnimatorParameterDef {
    std::string name;
    int id = 0;
    EAnimatorParameterType type = EAnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class EAnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual, Trigger };

struct AnimatorConditionDef {
    int parameter = -1; // index into AnimatorController::parameters
    EAnimatorConditionMode mode = EAnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateDef {
    std::string name;
    int nameHash = 0;
    // Clip asset name; empty for a state that only keeps time.
    std::string clip;
    // Seconds of one pass at speed 1; unset means "the clip's length" (1 s without a clip).
    std::optional<float> length;
    float speed = 1.0f;
    // Unset means "as the clip wraps" (no loop without a clip).
    std::optional<bool> loop;
};

// Source index of transitions that may leave any state.
inline constexpr int kAnyState = -1;

struct AnimatorTransitionDef {
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    // Cross-fade length: seconds, or fractions of the source state's length when not fixed.
    float duration = 0.0f;
    bool fixedDuration = true;
    // Normalised source time at which the transition may leave; unset means "any time".
    std::optional<float> exitTime;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
    // For transitions from any state: whether they may restart the state already playing.
    bool canTransitionToSelf = true;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1.0f;
    int defaultState = -1;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;

    int FindState(std::string_view stateName) const;
};

struct AnimatorControllerResult;

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    // Index of the parameter with this id, or -1.
    int FindParameter(int id) const;
    // Every clip name the states refer to, once each, in first-use order.
    std::vector<std::string> ClipNames() const;

    // An empty controller: no parameters, one empty base layer. Stands in for a missing asset.
    static std::shared_ptr<const AnimatorController> Empty(std::string_view name);
    // Parses the JSON text of a controller asset (format in content/animation/README.md).
    static AnimatorControllerResult Parse(std::string_view assetName, std::string_view jsonText);
};

struct AnimatorControllerResult {
    std::shared_ptr<const AnimatorController> controller;
    // "<asset>: <json path>: <problem>" when loading failed; empty on success.
    std::string error;

    bool ok() const { return controller != nullptr; }
};

} // namespace fen
