/*
 * Adds the classes of the ads subsystem to the registry; registerGameClasses calls it last, after
 * the other subsystems.
 */
#include "engine/ClassBuilder.h"
#include "game/ads/AdmobBG.h"
#include "game/ads/AdmobBanners.h"
#include "game/ads/AdmobOP.h"
#include "game/ads/GdprDoui.h"

namespace vorn::game {

void registerAdsClasses(engine::Registry& r) {
    r.add<GdprDoui>();
    r.add<AttPermissionRequest>();
    r.add<AdmobOP>();
    r.add<AdmobBG>();
    r.add<AdmobHeader>();
    r.add<AdmobFooter>();
}

}  // namespace vorn::game
