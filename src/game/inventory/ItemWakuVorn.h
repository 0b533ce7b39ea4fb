#pragma once

#include <array>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/OperationStopped.h"
#include "engine/Script.h"
#include "game/state/Flags.h"

namespace vorn::game {

// The slot taps and the selection frames ("waku"), and the close button of the close-up.
// The selection itself is the selected flags; at most one of them is set.
class ItemWakuVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "ItemWakuVorn";

    std::array<engine::Handle<engine::GameObject>, flag::kItemCount> waku;  // fields Waku1 … Waku10: the selection frames
    engine::Handle<engine::GameObject> PanelItems;                         // the close-up strip

    // The slot taps ITEM01waku … ITEM10waku are registered from a loop over tapSlot.
    // Closes the close-up and drops the selection, whether anything is selected or not.
    void ITEM_CLOSE();

    // A saved selection never outlives the room scene's start.
    void onStart() override;

    static void reflect(engine::ClassBuilder<ItemWakuVorn>& c);

private:
    // Selects or deselects slot `item`; nothing (and no sound) unless its item is in the bar.
    void tapSlot(int item);
    // ITEM01wakuON … ITEM10wakuON.
    void wakuOn(int item);
    // ITEM01wakuOFF … ITEM10wakuOFF.
    void wakuOff(int item);
    engine::GameObject& frame(int item) const { return engine::at(waku, item - 1).required(); }
    void hideAllFrames();
    void clearSelection();
};

}  // namespace vorn::game
