/*
 * Handles taps on the item slots and keeps the selection flags and the selection frames in step. A
 * tap either moves the selection to its slot or drops it, and both paths write flags first and
 * frames second. Starting the scene and closing the close-up clear every slot.
 */
#include "game/inventory/ItemWakuVorn.h"

#include <cstdio>

#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/room/Positions.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

namespace {

std::string tapOperationName(int item) {
    // "ITEM10waku" takes 10 characters and a terminator, so 16 bytes are enough.
    char name[16];
    std::snprintf(name, sizeof name, "ITEM%02dwaku", item);
    return name;
}

}  // namespace

void ItemWakuVorn::tapSlot(int item) {
    if (!progressFlag(flag::held(item)) || progressFlag(flag::usedUp(item))) return;
    // Tapping the selected slot again deselects it.
    const bool wasSelected = progressFlag(flag::selected(item));
    playSoundEffect(kSlotSound);
    if (wasSelected) {
        wakuOff(item);
    } else {
        wakuOn(item);
    }
}

void ItemWakuVorn::wakuOn(int item) {
    // Writes all the flags, not just the new one: this deselects the former slot, whose number is
    // not kept.
    for (int j = 1; j <= flag::kItemCount; ++j) progressFlag(flag::selected(j)) = j == item;
    for (int j = 1; j <= flag::kItemCount; ++j) frame(j).setActive(j == item);
}

void ItemWakuVorn::wakuOff(int item) {
    // One slot is enough here, since no other can be selected.
    progressFlag(flag::selected(item)) = false;
    frame(item).setActive(false);
}

void ItemWakuVorn::ITEM_CLOSE() {
    playSoundEffect(kSlotSound);
    PanelItems.required().setLocalPosition({kNoCloseUpX, 0, 0});
    clearSelection();
    hideAllFrames();
}

void ItemWakuVorn::onStart() {
    hideAllFrames();
    clearSelection();
}

void ItemWakuVorn::hideAllFrames() {
    for (int j = 1; j <= flag::kItemCount; ++j) frame(j).setActive(false);
}

void ItemWakuVorn::clearSelection() {
    for (int j = 1; j <= flag::kItemCount; ++j) progressFlag(flag::selected(j)) = false;
}

void ItemWakuVorn::reflect(engine::ClassBuilder<ItemWakuVorn>& c) {
    c.fields("Waku", &ItemWakuVorn::waku);
    c.field("PanelItems", &ItemWakuVorn::PanelItems);
    for (int item = 1; item <= flag::kItemCount; ++item)
        c.op(tapOperationName(item), [item](ItemWakuVorn& s) { s.tapSlot(item); });
    c.op("ITEM_CLOSE", &ItemWakuVorn::ITEM_CLOSE);
}

}  // namespace vorn::game
