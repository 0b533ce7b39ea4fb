#include "engine/ClassBuilder.h"
#include "game/interface/BgmManagerVorn.h"
#include "game/interface/Daiarogu.h"
#include "game/interface/FillImageScript.h"
#include "game/interface/MovesWindowVorn.h"
#include "game/interface/NowNetwork.h"
#include "game/interface/Tenmetsu.h"
#include "game/interface/TitleDaiarogu.h"
#include "game/interface/load_icon.h"
#include "game/interface/nowload.h"

namespace vorn::game {

void registerInterfaceClasses(engine::Registry& r) {
    r.add<MovesWindowVorn>("MovesWindowVorn");
    r.add<Daiarogu>("Daiarogu");
    r.add<TitleDaiarogu>("TitleDaiarogu");
    r.add<Tenmetsu>("Tenmetsu");
    r.add<NowNetwork>("NowNetwork");
    r.add<FillImageScript>("FillImageScript");
    r.add<load_icon>("load_icon");
    r.add<nowload>("nowload");
    r.add<BgmManagerVorn>("BgmManagerVorn");
}

}  // namespace vorn::game
