/*
 * Holds at most one banner view per script: request replaces it, hide gives it up, and show does
 * nothing while there is none.
 */
#include "game/ads/AdmobBanners.h"

#include "game/Settings.h"
#include "game/ads/AdServices.h"

namespace vorn::game {

void AdmobBanner::request() {
    if (_bannerView) _bannerView->release();
    _bannerView.reset();  // a stop below leaves no released banner held
    platform::AdsService& ads = adsService();
    // The size is asked for again at each request rather than kept from the last one.
    const platform::AdSize size = ads.anchoredAdaptiveSize(platform::kFullWidth);
    _bannerView = ads.createBanner(_adUnitId, size, _edge);
    _bannerView->load(platform::AdRequest{});
}

void AdmobBanner::show() {
    if (_bannerView) _bannerView->show();
}

// A second hide finds no view and returns.
void AdmobBanner::hide() {
    if (!_bannerView) return;
    _bannerView->hide();
    _bannerView->release();
    _bannerView.reset();
}

AdmobHeader::AdmobHeader() : AdmobBanner(platform::AdPosition::Top, settings::kHeaderBannerUnitId) {}
AdmobFooter::AdmobFooter() : AdmobBanner(platform::AdPosition::Bottom, settings::kFooterBannerUnitId) {}

}  // namespace vorn::game
