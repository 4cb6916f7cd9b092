#pragma once
// A full-screen interstitial of the first ad network. One load, one show: a shown ad is
// used up. Main thread only.
#include <memory>
#include <string>

#include "platform/services/MobileAdsTypes.h"

namespace fen::mobileads {

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_Loaded; }
    void Show();
    void Destroy();

    const std::string& unitId() const { return m_UnitId; }
    bool isDestroyed() const { return m_Destroyed; }
    bool wasShown() const { return m_Shown; }

private:
    explicit InterstitialAd(std::string unitId) : m_UnitId(std::move(unitId)) {}

    std::string m_UnitId;
    bool m_Loaded = false;
    bool m_Shown = false;
    bool m_Destroyed = false;
};

} // namespace fen::mobileads
