/*
 * Turns mission and design events into calls on the static analytics client. The first instance
 * claims the static handle and survives scene loads, and it alone initializes the client in
 * OnStart; later copies mark themselves and are destroyed.
 */
#include "hunt/GA_Manager.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/storage/Settings.h"

fen::Handle<GA_Manager> GA_Manager::instance;

void GA_Manager::OnCreate() {
    if (!instance.Get()) {
        instance = this;
        engine().DontDestroyOnLoad(&gameObject());
    } else {
        // Tells OnStart to leave the client alone should it still run on this copy.
        m_Duplicate = true;
        engine().Destroy(&gameObject());
    }
}

void GA_Manager::OnStart() {
    if (m_Duplicate)
        return;
    // The queue sits beside the stored settings; without a settings file it stays in memory.
    fen::Settings& settings = engine().settings();
    // A persistent settings file passes its folder on; otherwise the empty path asks for a queue
    // in memory.
    fen::AnalyticsClient::Initialize(settings.IsPersistent() ? settings.path().parent_path() : std::filesystem::path());
}

// The number becomes part of the event name: 3 sends "mission3_started", and the other two results
// differ only in status and suffix.
void GA_Manager::TriggerMissionStart(int n) {
    fen::AnalyticsClient::NewProgressionEvent(fen::EProgressionStatus::Start,
                                              "mission" + std::to_string(n) + "_started");
}

void GA_Manager::TriggerMissionComplete(int n) {
    fen::AnalyticsClient::NewProgressionEvent(fen::EProgressionStatus::Complete,
                                              "mission" + std::to_string(n) + "_completed");
}

void GA_Manager::TriggerMissionFailed(int n) {
    fen::AnalyticsClient::NewProgressionEvent(fen::EProgressionStatus::Fail, "mission" + std::to_string(n) + "_failed");
}

void GA_Manager::TriggerDesignEvent(std::string name) { fen::AnalyticsClient::NewDesignEvent(name); }

void GA_Manager::Reflect(fen::TypeBuilder<GA_Manager>& t) {
    t.Method("TriggerMissionStart", &GA_Manager::TriggerMissionStart);
    t.Method("TriggerMissionComplete", &GA_Manager::TriggerMissionComplete);
    t.Method("TriggerMissionFailed", &GA_Manager::TriggerMissionFailed);
    t.Method("TriggerDesignEvent", &GA_Manager::TriggerDesignEvent);
}
