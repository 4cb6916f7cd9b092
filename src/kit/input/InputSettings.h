#pragma once
// The input registry: the kit reads player input through named actions and axes, never
// through raw keys. The tables come from the "InputSettings" data asset, loaded on first
// use and kept for the run; bindings and action-axis states live in the same records in
// memory. Every read of keys and named axes goes through the engine's input layer.
#include "kit/input/ActionData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class InputSettings {
public:
    static constexpr const char* AssetName = "InputSettings";

    std::vector<ActionData> actionDatabase;
    std::vector<AxisData> axesDatabase;

    // The loaded registry, or null when the asset is missing or broken (reported once; every
    // operation then does nothing and every query reads false or 0).
    static InputSettings* rawInstance();
    // Reads the tables from the asset's JSON; null with the reason in error.
    static std::unique_ptr<InputSettings> FromJson(const nlohmann::json& data, std::string& error);
    // Replaces the kept registry (tests, tools); null makes it missing.
    static void Use(std::unique_ptr<InputSettings> settings);
    // Forgets the registry, as a new run of the program would; the next use loads the asset.
    static void Unload();

    static void BindAction(std::string_view m_Name, EActionEvent m_Event, const Events::ActionHandler& m_Handler);
    static void UnbindAction(std::string_view m_Name, EActionEvent m_Event, const Events::ActionHandler& m_Handler);
    static void BindActionAxis(std::string_view m_Name, EAxisState m_State, const Events::ActionHandler& m_Handler);
    static void UnbindActionAxis(std::string_view m_Name, EAxisState m_State, const Events::ActionHandler& m_Handler);
    static void BindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler);
    static void UnbindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler);
    // Drops every callback this object owns, wherever it is bound.
    static void UnbindOwner(fen::ObjectId owner);

    // Once per input step, in this order.
    static void RunActions();
    static void RunActionAxis();
    static void RunAxis();

    static bool GetAction(std::string_view m_Name, EActionEvent m_Event);
    static bool GetActionAxis(std::string_view m_Name, EAxisState m_State);
    static float GetAxis(std::string_view axisName);
    static float GetAxisValue(const AxisData& aData);

    static std::span<ActionData> ActionDB();
    static std::span<AxisData> AxesDB();
    // The first record of that name, or null (no error logged).
    static ActionData* FindAction(std::string_view name);
    static AxisData* FindAxis(std::string_view name);

private:
    static std::unique_ptr<InputSettings> s_Instance;
    static bool s_Tried;
};

} // namespace Korvane
