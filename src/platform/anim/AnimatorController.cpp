/*
 * Turns the JSON text of an animator controller into parameters, layers, states and transitions,
 * with names resolved to indices. Parameters are read before layers, and within a layer states
 * come before transitions, because later parts refer to earlier ones by name. An error stops the
 * parse and yields a null controller with a message, so callers do not see a half-built one. The
 * file also holds the lookups and the name hash that the parser and the animator share.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/anim/AnimJsonReader.h"

namespace fen {

int AnimatorStringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, which is all the ids need.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Goes through uint8_t because char may be signed; a byte above 127 would otherwise be
        // sign-extended and flip the upper bits, giving different ids on different platforms.
        h ^= static_cast<uint8_t>(c);
        // Unsigned overflow wraps modulo 2^32, which the hash depends on; signed arithmetic would
        // be undefined here.
        h *= 16777619u;
    }
    // Hashes above 2147483647 come out negative, so a negative id is valid and must not be used as
    // a "not found" mark.
    return static_cast<int>(h);
}

const char* ToString(EAnimatorParameterType type) {
    switch (type) {
    case EAnimatorParameterType::Float: return "float";
    case EAnimatorParameterType::Int: return "int";
    case EAnimatorParameterType::Bool: return "bool";
    case EAnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Returns the index within this layer, or -1. The parser uses it both to refuse duplicate names
// and to resolve the states that transitions name.
int AnimatorLayerDef::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

// Takes the hashed id and returns a position in parameters, or -1. The two are easily mixed up, as
// both are int: conditions store the position, while callers of the animator pass the id.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Lists each clip once, in order of first use across the layers: states playing Idle, Run and Idle
// again give Idle, Run. States without a clip add nothing.
std::vector<std::string> AnimatorController::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& layer : layers)
        for (const auto& state : layer.states)
            if (!state.clip.empty() && std::find(names.begin(), names.end(), state.clip) == names.end())
                names.push_back(state.clip);
    return names;
}

// Has one layer without states, so layer 0 exists even when there is nothing to play.
std::shared_ptr<const AnimatorController> AnimatorController::Empty(std::string_view name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->layers.push_back(AnimatorLayerDef{"Base Layer"});
    return c;
}

namespace {

using Json = nlohmann::json;

// Matches the exact, case-sensitive word and leaves out untouched when nothing matches.
bool ParseParameterType(std::string_view text, EAnimatorParameterType& out) {
    static constexpr std::pair<std::string_view, EAnimatorParameterType> kTypes[] = {
        {"float", EAnimatorParameterType::Float},
        {"int", EAnimatorParameterType::Int},
        {"bool", EAnimatorParameterType::Bool},
        {"trigger", EAnimatorParameterType::Trigger},
    };
    for (const auto& [word, type] : kTypes)
        if (word == text) {
            out = type;
            return true;
        }
    return false;
}

// Maps the words of the file to modes; "true" and "false" become If and IfNot.
bool ParseConditionMode(std::string_view text, EAnimatorConditionMode& out) {
    static constexpr std::pair<std::string_view, EAnimatorConditionMode> kModes[] = {
        {"true", EAnimatorConditionMode::If},         {"false", EAnimatorConditionMode::IfNot},
        {"greater", EAnimatorConditionMode::Greater}, {"less", EAnimatorConditionMode::Less},
        {"equals", EAnimatorConditionMode::Equals},   {"notEqual", EAnimatorConditionMode::NotEqual},
        {"trigger", EAnimatorConditionMode::Trigger},
    };
    for (const auto& [word, mode] : kModes)
        if (word == text) {
            out = mode;
            return true;
        }
    return false;
}

// Tells whether a comparison makes sense for a parameter's type. Equality is for ints alone, so
// "equals" on a float is refused while "greater" is accepted for both number types.
bool ModeFits(EAnimatorConditionMode mode, EAnimatorParameterType type) {
    using M = EAnimatorConditionMode;
    using T = EAnimatorParameterType;
    switch (mode) {
    case M::If:
    case M::IfNot: return type == T::Bool;
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
    case M::Trigger: return type == T::Trigger;
    }
    // Reached just for a value outside the enum; the switch covers the modes listed above without
    // a default.
    return false;
}

// Fills a controller piece by piece from the JSON. Parameters must run before Layer, since
// conditions look their parameters up in the controller. Errors go to the shared reader, and the
// loops test failed() so that they stop at the first bad element.
class ControllerParser {
public:
    ControllerParser(AnimJsonReader& r, AnimatorController& c) : m_R(r), m_C(c) {}

    void Parameters(const Json& doc) {
        const Json* list = m_R.Array(doc, "parameters", "");
        if (!list)
            return;
        for (size_t i = 0; i < list->size() && !m_R.failed(); ++i) {
            const Json& p = (*list)[i];
            std::string path = AnimJsonReader::Index("parameters", i);
            if (!p.is_object()) {
                m_R.Fail(path, "must be an object");
                return;
            }
            AnimatorParameterDef def;
            std::string type;
            m_R.String(p, "name", path, def.name, true);
            m_R.String(p, "type", path, type, true);
            if (m_R.failed())
                return;
            // The required flag above does not rule out an empty string, so that is refused
            // separately.
            if (def.name.empty())
                return m_R.Fail(AnimJsonReader::Join(path, "name"), "must not be empty");
            if (!ParseParameterType(type, def.type))
                return m_R.Fail(AnimJsonReader::Join(path, "type"), "must be float, int, bool or trigger");
            def.id = AnimatorStringToHash(def.name);
            // Compares hashes, not names, so two different names that happen to hash alike are
            // refused as well. That keeps an id tied to one parameter.
            if (m_C.FindParameter(def.id) >= 0)
                return m_R.Fail(AnimJsonReader::Join(path, "name"),
                                "duplicate parameter " + AnimJsonReader::Quote(def.name));
            // The type decides how "default" is read: an int parameter goes through Int and a
            // float through Float. Triggers share the bool default.
            switch (def.type) {
            case EAnimatorParameterType::Float: m_R.Float(p, "default", path, def.defaultFloat); break;
            case EAnimatorParameterType::Int: m_R.Int(p, "default", path, def.defaultInt); break;
            case EAnimatorParameterType::Bool:
            case EAnimatorParameterType::Trigger: m_R.Bool(p, "default", path, def.defaultBool); break;
            }
            m_C.parameters.push_back(std::move(def));
        }
    }

    // Reads one layer from obj, which is an entry of "layers" or the whole document in the short
    // form. States come first, because the default state and the transitions are resolved against
    // them.
    void Layer(const Json& obj, const std::string& path, AnimatorLayerDef& layer) {
        m_R.String(obj, "name", path, layer.name);
        m_R.Float(obj, "weight", path, layer.weight);
        if (const Json* states = m_R.Array(obj, "states", path)) {
            for (size_t i = 0; i < states->size() && !m_R.failed(); ++i)
                State((*states)[i], AnimJsonReader::Index(AnimJsonReader::Join(path, "states"), i), layer);
        }
        std::string defaultState;
        m_R.String(obj, "defaultState", path, defaultState);
        if (m_R.failed())
            return;
        // With states Idle and Run, a defaultState of "Run" gives index 1, and leaving it out
        // picks Idle at index 0. A layer without states keeps the default of its definition.
        if (!defaultState.empty()) {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0)
                return m_R.Fail(AnimJsonReader::Join(path, "defaultState"),
                                "no state " + AnimJsonReader::Quote(defaultState));
        } else if (!layer.states.empty()) {
            layer.defaultState = 0;
        }
        if (const Json* transitions = m_R.Array(obj, "transitions", path)) {
            for (size_t i = 0; i < transitions->size() && !m_R.failed(); ++i)
                Transition((*transitions)[i], AnimJsonReader::Index(AnimJsonReader::Join(path, "transitions"), i),
                           layer);
        }
    }

private:
    void State(const Json& s, const std::string& path, AnimatorLayerDef& layer) {
        if (!s.is_object())
            return m_R.Fail(path, "must be an object");
        AnimatorStateDef def;
        m_R.String(s, "name", path, def.name, true);
        m_R.String(s, "clip", path, def.clip);
        m_R.Float(s, "length", path, def.length);
        m_R.Float(s, "speed", path, def.speed);
        m_R.Bool(s, "loop", path, def.loop);
        if (m_R.failed())
            return;
        // "Any State" is reserved: Transition reads that word as a source that is not a single
        // state, so a real state of that name could not be told apart from it.
        if (def.name.empty() || def.name == "Any State")
            return m_R.Fail(AnimJsonReader::Join(path, "name"), "must name a state");
        // Names need to be unique within their layer only; another layer may use the same name.
        if (layer.FindState(def.name) >= 0)
            return m_R.Fail(AnimJsonReader::Join(path, "name"), "duplicate state " + AnimJsonReader::Quote(def.name));
        // An absent length is accepted; just a given one must be above 0.
        if (def.length && *def.length <= 0.0f)
            return m_R.Fail(AnimJsonReader::Join(path, "length"), "must be above 0");
        def.nameHash = AnimatorStringToHash(def.name);
        layer.states.push_back(std::move(def));
    }

    void Transition(const Json& t, const std::string& path, AnimatorLayerDef& layer) {
        if (!t.is_object())
            return m_R.Fail(path, "must be an object");
        AnimatorTransitionDef def;
        std::string from, to;
        m_R.String(t, "from", path, from, true);
        m_R.String(t, "to", path, to, true);
        m_R.Float(t, "duration", path, def.duration);
        m_R.Bool(t, "fixedDuration", path, def.fixedDuration);
        m_R.Float(t, "exitTime", path, def.exitTime);
        m_R.Float(t, "offset", path, def.offset);
        m_R.Bool(t, "canTransitionToSelf", path, def.canTransitionToSelf);
        if (m_R.failed())
            return;
        // Tested before the lookup, because no state can carry this name. For the same reason "Any
        // State" as a target fails below with "no state".
        if (from == "Any State") {
            def.from = kAnyState;
        } else if ((def.from = layer.FindState(from)) < 0) {
            return m_R.Fail(AnimJsonReader::Join(path, "from"), "no state " + AnimJsonReader::Quote(from));
        }
        if ((def.to = layer.FindState(to)) < 0)
            return m_R.Fail(AnimJsonReader::Join(path, "to"), "no state " + AnimJsonReader::Quote(to));
        // Zero is accepted here, and likewise for the exit time below.
        if (def.duration < 0.0f)
            return m_R.Fail(AnimJsonReader::Join(path, "duration"), "must not be negative");
        if (def.exitTime && *def.exitTime < 0.0f)
            return m_R.Fail(AnimJsonReader::Join(path, "exitTime"), "must not be negative");
        if (const Json* conditions = m_R.Array(t, "conditions", path)) {
            for (size_t i = 0; i < conditions->size() && !m_R.failed(); ++i)
                Condition((*conditions)[i], AnimJsonReader::Index(AnimJsonReader::Join(path, "conditions"), i), def);
        }
        // Appended once its conditions have parsed, so a transition is not stored with some of
        // them missing. The order in the file is kept.
        if (!m_R.failed())
            layer.transitions.push_back(std::move(def));
    }

    void Condition(const Json& c, const std::string& path, AnimatorTransitionDef& transition) {
        if (!c.is_object())
            return m_R.Fail(path, "must be an object");
        std::string param, mode;
        AnimatorConditionDef def;
        m_R.String(c, "parameter", path, param, true);
        m_R.String(c, "mode", path, mode);
        m_R.Float(c, "value", path, def.threshold);
        if (m_R.failed())
            return;
        // Hashes the name and stores the parameter's position, so with parameters Speed and Jump a
        // condition on "Jump" holds 1. Reordering the parameters after parsing would make
        // conditions point at the wrong ones.
        def.parameter = m_C.FindParameter(AnimatorStringToHash(param));
        if (def.parameter < 0)
            return m_R.Fail(AnimJsonReader::Join(path, "parameter"), "no parameter " + AnimJsonReader::Quote(param));
        EAnimatorParameterType type = m_C.parameters[def.parameter].type;
        // The mode may be left out where one reading is natural: a trigger must be set and a bool
        // must be true. A float or int has to name its comparison.
        if (mode.empty()) {
            if (type == EAnimatorParameterType::Trigger)
                def.mode = EAnimatorConditionMode::Trigger;
            else if (type == EAnimatorParameterType::Bool)
                def.mode = EAnimatorConditionMode::If;
            else
                return m_R.Fail(AnimJsonReader::Join(path, "mode"), "missing for a number parameter");
        } else if (!ParseConditionMode(mode, def.mode)) {
            return m_R.Fail(AnimJsonReader::Join(path, "mode"),
                            "must be true, false, greater, less, equals, notEqual or trigger");
        }
        // The modes filled in above fit their type, so this can fail only for a mode written in
        // the file, and the message has a word to quote.
        if (!ModeFits(def.mode, type))
            return m_R.Fail(AnimJsonReader::Join(path, "mode"), AnimJsonReader::Quote(mode) + " does not fit " +
                                                                    ToString(type) + " parameter " +
                                                                    AnimJsonReader::Quote(param));
        transition.conditions.push_back(def);
    }

    // Both are references, so the reader and the controller must outlive the parser; Parse keeps
    // all of them in the same scope.
    AnimJsonReader& m_R;
    AnimatorController& m_C;
};

} // namespace

// Accepts two layouts: a "layers" array, or a short form with "states" and "transitions" at the
// top level, which becomes a single layer. Either way the result is a controller with at least one
// layer, or an error.
AnimatorControllerResult AnimatorController::Parse(std::string_view assetName, std::string_view jsonText) {
    AnimJsonReader reader(assetName);
    auto doc = reader.ParseObject(jsonText);
    if (!doc)
        return {nullptr, reader.error()};
    auto controller = std::make_shared<AnimatorController>();
    controller->name = assetName;
    ControllerParser parser(reader, *controller);
    parser.Parameters(*doc);
    if (const Json* layers = reader.Array(*doc, "layers", "")) {
        for (size_t i = 0; i < layers->size() && !reader.failed(); ++i) {
            const Json& l = (*layers)[i];
            std::string path = AnimJsonReader::Index("layers", i);
            if (!l.is_object()) {
                reader.Fail(path, "must be an object");
                break;
            }
            AnimatorLayerDef layer;
            // A default that a "name" in the file replaces; unnamed layers come out as "Base
            // Layer", "Layer 1", "Layer 2".
            layer.name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
            parser.Layer(l, path, layer);
            controller->layers.push_back(std::move(layer));
        }
        // With "layers" present the top-level states would be ignored without notice, so the mix
        // is an error.
        if (!reader.failed() && (doc->contains("states") || doc->contains("transitions")))
            reader.Fail("states", "give states inside \"layers\" or at the top level, not both");
    } else if (!reader.failed()) {
        // The document itself is parsed as the layer with an empty path, so a top-level "name" or
        // "weight" applies to this layer. The controller's own name stays the asset name.
        AnimatorLayerDef layer;
        layer.name = "Base Layer";
        parser.Layer(*doc, "", layer);
        controller->layers.push_back(std::move(layer));
    }
    // Only an empty "layers" array gets here without a layer, as the short form has just added
    // one.
    if (!reader.failed() && controller->layers.empty())
        reader.Fail("layers", "must hold at least one layer");
    if (reader.failed())
        return {nullptr, reader.error()};
    return {std::move(controller), {}};
}

} // namespace fen
