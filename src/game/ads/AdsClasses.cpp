#include "engine/ClassBuilder.h"
#include "game/ads/AdmobBG.h"
#include "game/ads/AdmobBanners.h"
#include "game/ads/AdmobOP.h"
#include "game/ads/GdprDoui.h"

namespace vorn::game {

void registerAdsClasses(engine::Registry& r) {
    r.add<GdprDoui>("GdprDoui");
    r.add<AttPermissionRequest>("AttPermissionRequest");
    r.add<AdmobOP>("AdmobOP");
    r.add<AdmobBG>("AdmobBG");
    r.add<AdmobHeader>("AdmobHeader");
    r.add<AdmobFooter>("AdmobFooter");
}

}  // namespace vorn::game
