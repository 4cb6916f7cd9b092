#pragma once
// Value types of the first ad network's mobile ads SDK (our stand-in keeps its shape).
#include <optional>
#include <string>
#include <vector>

namespace fen::mobileads {

// The SDK's position codes.
enum class EAdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class ETagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

struct AdSize {
    int width = 320;
    int height = 50;
    // The network's standard banner.
    static AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

struct RequestConfiguration {
    ETagForChildDirectedTreatment tagForChildDirectedTreatment = ETagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;

    class Builder;
};

class RequestConfiguration::Builder {
public:
    Builder& SetTagForChildDirectedTreatment(ETagForChildDirectedTreatment tag) {
        m_Config.tagForChildDirectedTreatment = tag;
        return *this;
    }
    Builder& SetTestDeviceIds(std::vector<std::string> ids) {
        m_Config.testDeviceIds = std::move(ids);
        return *this;
    }
    RequestConfiguration Build() const { return m_Config; }

private:
    RequestConfiguration m_Config;
};

struct AdRequest {
    std::vector<std::string> keywords;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddKeyword(std::string keyword) {
        m_Request.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest Build() const { return m_Request; }

private:
    AdRequest m_Request;
};

// Error codes as the network numbers them: 0 internal, 1 invalid request, 2 network, 3 no fill.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "com.fenlow.mobileads";
    // The text form the game logs.
    std::string ToString() const {
        return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
    }
};

struct LoadAdError : AdError {};

struct InitializationStatus {
    // False when the SDK could not start its adapters; loads then fail.
    bool ready = true;
};

struct EventArgs {};

struct AdFailedToLoadEventArgs {
    // May be absent.
    std::optional<LoadAdError> loadAdError;
};

struct Reward {
    double amount = 0.0;
    std::string type;
};

} // namespace fen::mobileads
