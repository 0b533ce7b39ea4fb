/*
 * Adds the interface script classes to the given registry, one call for each type. The calls pass
 * no arguments, so what the registry learns about a class must come from the type itself; a new
 * script needs its own line.
 */
#include "engine/ClassBuilder.h"
#include "game/interface/BgmManagerVorn.h"
#include "game/interface/Daiarogu.h"
#include "game/interface/FillImageScript.h"
#include "game/interface/MovesWindowVorn.h"
#include "game/interface/NowNetwork.h"
#include "game/interface/ProgressHint.h"
#include "game/interface/Tenmetsu.h"
#include "game/interface/TitleDaiarogu.h"
#include "game/interface/load_icon.h"
#include "game/interface/nowload.h"

namespace vorn::game {

void registerInterfaceClasses(engine::Registry& r) {
    r.add<MovesWindowVorn>();
    r.add<ProgressHint>();
    r.add<Daiarogu>();
    r.add<TitleDaiarogu>();
    r.add<Tenmetsu>();
    r.add<NowNetwork>();
    r.add<FillImageScript>();
    r.add<load_icon>();
    r.add<nowload>();
    r.add<BgmManagerVorn>();
}

}  // namespace vorn::game
