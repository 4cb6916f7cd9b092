#pragma once
// The run report: scene, frames, times, random seed, stored settings, warnings and errors, and
// sections other layers add (the hunt adds its state under "game").
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace fen {

class Engine;
class Settings;

namespace Report {
// A section provider; a later registration under the same key replaces it. The
// provider returns null to leave the section out.
void SetSection(const std::string& key, std::function<nlohmann::json()> provider);
void RemoveSection(const std::string& key);
nlohmann::json Build(const Engine& engine);
// Every stored setting as one JSON object, key -> value (the report's "settings").
nlohmann::json SettingsJson(const Settings& settings);
} // namespace Report

} // namespace fen
