#pragma once
// Shared set-up of the ad SDK stand-in tests: fresh SDKs per test and a pump that also
// waits for the worker thread, so each step sees every callback that was due.
#include <gtest/gtest.h>

#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/SdkRuntime.h"

namespace fen::testing {

class AdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = AdsSdkSettings::Defaults();
        FullScreenAd::SetSelfClosing(true);
        Apply();
    }
    void TearDown() override { AdsSdk::Shutdown(); }

    // Re-applies the settings after a test changed them (resets the SDKs).
    void Apply() { AdsSdk::Configure(settings); }

    // Pumps in steps of dt for the given seconds, letting the worker finish each step.
    void Pump(double seconds, double dt = 0.1) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt)
            Step(dt);
    }
    void Step(double dt) {
        AdsSdk::Pump(dt);
        SdkRuntime::Get().WaitWorkerIdle();
    }

    AdsSdkSettings settings;
};

} // namespace fen::testing
