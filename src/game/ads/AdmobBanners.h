#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "platform/AdsService.h"

namespace vorn::game {

// A banner kept at one edge of the screen: placed and loaded before the first frame, placed
// anew on every resume, shown and hidden by the scene content. AdmobHeader and AdmobFooter
// differ only in the edge, the advert unit and their operations' names. A banner shows itself
// when its advert arrives, and a hidden one is released, so its show runs on its own: a show
// from a control would find nothing until the next request.
class AdmobBanner : public engine::Script {
protected:
    AdmobBanner(platform::AdPosition edge, std::string adUnitId) : _edge(edge), _adUnitId(std::move(adUnitId)) {}

    void request();
    void show();
    // Hides and releases: nothing comes back until the next request.
    void hide();

private:
    std::shared_ptr<platform::BannerView> _bannerView;
    platform::AdPosition _edge;
    std::string _adUnitId;
};

class AdmobHeader : public AdmobBanner {
public:
    static constexpr std::string_view kClassName = "AdmobHeader";

    AdmobHeader();
    void HeaderShow() { show(); }
    void HeaderHide() { hide(); }
    void onStart() override { RequestBanner1(); }
    void onPause(bool paused) override {
        if (!paused) RequestBanner1();
    }
    static void reflect(engine::ClassBuilder<AdmobHeader>& c) {
        c.op("HeaderShow", &AdmobHeader::HeaderShow).runsOnItsOwn().op("HeaderHide", &AdmobHeader::HeaderHide);
    }

private:
    void RequestBanner1() { request(); }
};

class AdmobFooter : public AdmobBanner {
public:
    static constexpr std::string_view kClassName = "AdmobFooter";

    AdmobFooter();
    void FooterShow() { show(); }
    void FooterHide() { hide(); }
    void onStart() override { RequestBanner2(); }
    void onPause(bool paused) override {
        if (!paused) RequestBanner2();
    }
    static void reflect(engine::ClassBuilder<AdmobFooter>& c) {
        c.op("FooterShow", &AdmobFooter::FooterShow).runsOnItsOwn().op("FooterHide", &AdmobFooter::FooterHide);
    }

private:
    void RequestBanner2() { request(); }
};

}  // namespace vorn::game
