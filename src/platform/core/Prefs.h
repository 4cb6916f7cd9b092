#pragma once
// Stored settings of the running engine, for game code: fen::Prefs::GetInt("Coins").
#include <string>

namespace fen::Prefs {
int GetInt(const std::string& key, int def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = "");
bool SetInt(const std::string& key, int value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
} // namespace fen::Prefs
