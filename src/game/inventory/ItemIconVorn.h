#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// The pictures of the six items that change form. Each lies on top of its slot's icon and
// shows the first form; hiding it reveals the later form beneath. Runs its rules every frame,
// remembering nothing; the rules are also public operations (ITEM1_1, ITEM2_1, …).
class ItemIconVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "ItemIconVorn";

    static constexpr std::size_t kIconCount = 6;
    // Fields Icon1_1, Icon2_1, Icon5_1, Icon7_1, Icon8_1, Icon10_1, in the order of the rules.
    std::array<engine::Handle<engine::GameObject>, kIconCount> icons;

    void onFrame() override;

    static void reflect(engine::ClassBuilder<ItemIconVorn>& c);

private:
    void applyRule(int rule);
};

}  // namespace vorn::game
