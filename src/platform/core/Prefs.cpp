/*
 * Forwards each call to the current engine's settings, looked up anew every time so no pointer
 * outlives its engine. Without an engine, reads give the caller's default, writes and HasKey give
 * false, and deletes do nothing.
 */
#include "platform/core/Prefs.h"

#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"

namespace fen::Prefs {

namespace {
Settings* S() {
    Engine* e = Engine::Current();
    return e ? &e->settings() : nullptr;
}
} // namespace

int GetInt(const std::string& key, int def) { return S() ? S()->GetInt(key, def) : def; }
float GetFloat(const std::string& key, float def) { return S() ? S()->GetFloat(key, def) : def; }
std::string GetString(const std::string& key, const std::string& def) { return S() ? S()->GetString(key, def) : def; }
// False can mean that no engine is running as well as that the settings returned false.
bool SetInt(const std::string& key, int value) { return S() && S()->SetInt(key, value); }
bool SetFloat(const std::string& key, float value) { return S() && S()->SetFloat(key, value); }
bool SetString(const std::string& key, const std::string& value) { return S() && S()->SetString(key, value); }
bool HasKey(const std::string& key) { return S() && S()->HasKey(key); }
void DeleteKey(const std::string& key) {
    if (S())
        S()->DeleteKey(key);
}
void DeleteAll() {
    if (S())
        S()->DeleteAll();
}

} // namespace fen::Prefs
