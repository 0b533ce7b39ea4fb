#pragma once

#include <array>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"
#include "game/state/Flags.h"

namespace vorn::game {

// The slot icons follow the held and used-up flags. Nothing else links the two, so the pass
// runs every frame and sets every icon every time, remembering nothing.
class IconShowDelVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "IconShowDelVorn";

    std::array<engine::Handle<engine::GameObject>, flag::kItemCount> items;  // fields Item1 … Item10: the slot icons

    void onFrame() override;

    static void reflect(engine::ClassBuilder<IconShowDelVorn>& c);

private:
    // Icon1SD … Icon10SD: item `item`'s icon is shown while it is held and not used up.
    void showOrHideIcon(int item);
};

}  // namespace vorn::game
