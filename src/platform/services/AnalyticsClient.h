#pragma once
// The analytics service client: progression and design events. Each event is queued in
// an SQLite file in the data folder the moment it is sent, so it survives a crash, and
// delivered later as one JSON line in analytics-events.jsonl beside it (format and
// delivery rules: docs/analytics.md). Events carry an id of their own, their kind, name
// and time only: nothing about the player or the device. Main thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

enum class EProgressionStatus { Start, Complete, Fail };

const char* ToString(EProgressionStatus status);

struct AnalyticsEvent {
    // "progression" or "design".
    std::string category;
    // Start / Complete / Fail for progression events, empty for design events.
    std::string status;
    std::string name;
};

namespace AnalyticsClient {

// Opens (or creates) the queue in dataFolder. True when the client is ready; a second
// call for the same folder does nothing. Failures are logged once. An empty folder keeps
// the queue in memory and delivers nothing (runs without stored settings, tests).
bool Initialize(const std::filesystem::path& dataFolder);
bool initialized();

void NewProgressionEvent(EProgressionStatus status, std::string_view progression);
void NewDesignEvent(std::string_view eventId);

// Delivers every queued event to the JSON lines file; returns how many were delivered,
// which an event is once its line is synced to the disk and its queue row is gone.
// Events stay queued, and the file unchanged, when either step fails.
int Flush();
// Queued events, counting those waiting in memory for a queue that was busy.
int QueuedCount();
// The queued events, oldest first.
std::vector<AnalyticsEvent> QueuedEvents();
// Delivers the queue every few seconds of real time (the frame loop calls it).
void Pump(double dt);

std::filesystem::path queuePath();
std::filesystem::path outputPath();

// Delivers what is queued and closes the queue.
void Shutdown();

} // namespace AnalyticsClient

} // namespace fen
