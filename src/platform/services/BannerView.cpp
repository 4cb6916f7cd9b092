/*
 * Tracks the flags of one banner and plays its load through the SDK runtime's scheduler. Create
 * registers the new view so that the network can list it, and LoadAd schedules an outcome that is
 * decided only when it comes due. Loading and visibility are separate flags; Destroy is final and
 * turns later loads and shows into no-ops.
 */
#include "platform/services/BannerView.h"

#include "platform/base/Log.h"
#include "platform/services/MobileAds.h"
#include "platform/services/SdkRuntime.h"

namespace fen::mobileads {

BannerView::BannerView(std::string unitId, AdSize size, EAdPosition position)
    : m_UnitId(std::move(unitId)), m_Size(size), m_Position(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, EAdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(std::move(unitId), size, position));
    detail::RegisterBanner(banner);
    return banner;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (m_Destroyed)
        return;
    detail::NoteRequest(request);
    // The pending load holds no ownership, so it neither keeps a dropped view alive nor touches a
    // freed one.
    std::weak_ptr<BannerView> self = weak_from_this();
    SdkRuntime::Get().Schedule(detail::LoadLatency(detail::EFormat::Banner), ESdkThread::Main, [self] {
        auto banner = self.lock();
        if (!banner || banner->m_Destroyed)
            return;
        detail::LoadOutcome outcome = detail::DecideLoad(detail::EFormat::Banner);
        banner->m_Loaded = outcome.filled;
        if (!outcome.filled)
            Log::Normal("Mobile ads: banner failed to load: " + outcome.error.ToString());
    });
}

void BannerView::Show() {
    if (!m_Destroyed)
        m_Visible = true;
}

void BannerView::Hide() { m_Visible = false; }

void BannerView::Destroy() {
    m_Destroyed = true;
    m_Visible = false;
    m_Loaded = false;
}

} // namespace fen::mobileads
