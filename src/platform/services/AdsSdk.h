#pragma once
// Set-up and frame pump of the two ad SDK stand-ins and the full-screen ad they share.
#include <string>

#include "platform/services/AdsSdkSettings.h"

namespace fen::AdsSdk {

// Resets both SDKs, their runtime and the ad on screen, then applies settings.
// Main thread; the frame loop must not be pumping at the time.
void Configure(const AdsSdkSettings& settings);
const AdsSdkSettings& Settings();
// True once Configure or LoadSettings applied settings since the last Shutdown.
bool configured();
// Configures from a data asset by name; on a missing or bad asset the error is logged
// once and the defaults are used. Returns whether the asset was read.
bool LoadSettings(const std::string& assetName);

// The frame loop calls this once per frame with the real (unscaled) frame time.
void Pump(double dt);

// Drops all SDK state and stops the worker thread (shutdown, tests).
void Shutdown();

} // namespace fen::AdsSdk
