#pragma once
// A banner of the first ad network. A new view is visible, so a loaded banner is on
// screen until Hide, as with the real SDK. Main thread only.
#include <memory>
#include <string>

#include "platform/services/MobileAdsTypes.h"

namespace fen::mobileads {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, EAdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& unitId() const { return m_UnitId; }
    AdSize size() const { return m_Size; }
    EAdPosition position() const { return m_Position; }
    bool isLoaded() const { return m_Loaded; }
    bool isVisible() const { return m_Visible; }
    bool isDestroyed() const { return m_Destroyed; }

private:
    BannerView(std::string unitId, AdSize size, EAdPosition position);

    std::string m_UnitId;
    AdSize m_Size;
    EAdPosition m_Position;
    bool m_Loaded = false;
    bool m_Visible = true;
    bool m_Destroyed = false;
};

} // namespace fen::mobileads
