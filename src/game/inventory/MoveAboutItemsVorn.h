#pragma once

#include <string_view>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// The item close-up viewer. Which close-up is open is only the close-up strip's position;
// opening writes no flag and leaves the selection as it is. Closing is ItemWakuVorn's.
class MoveAboutItemsVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "MoveAboutItemsVorn";

    engine::Handle<engine::GameObject> PanelItems;  // the close-up strip

    // Operations, registered from tables: OpenItem1 … OpenItem10 open the selected item's
    // close-up for the form it was taken in; ITEM1_1 … ITEM10_12 show one close-up.
    static void reflect(engine::ClassBuilder<MoveAboutItemsVorn>& c);

    // The close-up places OpenItem<item> may show, for tools that read the content; none for
    // an item without a rule.
    static std::vector<int> closeUpsOpenedBy(int item);
    // The flags OpenItem<item> reads besides the selection (which form is shown), for the solver.
    static std::vector<int> formFlags(int item);

private:
    void openItem(int rule);
    void showCloseUp(int index);
};

}  // namespace vorn::game
