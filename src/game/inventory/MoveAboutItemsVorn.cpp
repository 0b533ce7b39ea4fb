/*
 * Shows item close-ups by moving one long strip so that the wanted picture comes into view. A
 * table gives each item its form flags and close-up places; opening an item checks the selection,
 * reads those flags and picks a place. The same table drives the registered operations and answers
 * the content tools' questions, so a changed row reaches all of them together.
 */
#include "game/inventory/MoveAboutItemsVorn.h"

#include <array>

#include "game/room/Positions.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::game {

namespace {

enum class Forms {
    One,        // one form: its close-up
    Two,        // first form only: the first close-up; with the second flag too: the second
    TwoPieces,  // exactly one piece: the first close-up; both: the second
};

struct OpenRule {
    int item;
    Forms forms;
    int formFlag;
    int secondFlag;  // unused for One
    int firstCloseUp;
    int secondCloseUp;  // unused for One
};

// Rows are looked up by position but named by their item field: rule 0 registers as OpenItem1. The
// zeros in one-form rows are fillers that no opening path reads.
constexpr std::array<OpenRule, flag::kItemCount> kOpenRules = {{
    {1, Forms::Two, flag::kItem1FirstForm, flag::kItem1SecondForm, closeUpIndex(1, 1), closeUpIndex(1, 2)},
    {2, Forms::Two, flag::kItem2FirstForm, flag::kItem2SecondForm, closeUpIndex(2, 1), closeUpIndex(2, 2)},
    {3, Forms::One, flag::kItem3Taken, 0, closeUpIndex(3, 1), 0},
    {4, Forms::One, flag::kItem4Taken, 0, closeUpIndex(4, 1), 0},
    {5, Forms::Two, flag::kItem5FirstForm, flag::kItem5SecondForm, closeUpIndex(5, 1), closeUpIndex(5, 2)},
    {6, Forms::One, flag::kItem6Taken, 0, closeUpIndex(6, 1), 0},
    {7, Forms::Two, flag::kItem7FirstForm, flag::kItem7SecondForm, closeUpIndex(7, 1), closeUpIndex(7, 2)},
    {8, Forms::TwoPieces, flag::kItem8FirstPiece, flag::kItem8SecondPiece, closeUpIndex(8, 1), closeUpIndex(8, 2)},
    {9, Forms::One, flag::kItem9Taken, 0, closeUpIndex(9, 1), 0},
    {10, Forms::Two, flag::kItem10Taken, flag::kItem10Opened, closeUpIndex(10, 1), closeUpIndex(10, 2)},
}};

// A negative index marks a close-up that does not exist, and the check turns it into a build
// error. The filler 0 passes.
constexpr bool closeUpsExist() {
    for (const OpenRule& r : kOpenRules)
        if (r.firstCloseUp < 0 || r.secondCloseUp < 0) return false;
    return true;
}
static_assert(closeUpsExist(), "every close-up an item opens is on the strip");

}  // namespace

void MoveAboutItemsVorn::openItem(int rule) {
    const OpenRule& r = engine::at(kOpenRules, rule);
    // An item that is not selected opens nothing, even if its form flags are set.
    if (!progressFlag(flag::selected(r.item))) return;
    const bool first = progressFlag(r.formFlag);
    switch (r.forms) {
        case Forms::One:
            if (first) showCloseUp(r.firstCloseUp);
            break;
        case Forms::Two:
            // The second flag counts only when the first is set too; alone it shows nothing.
            if (first) showCloseUp(progressFlag(r.secondFlag) ? r.secondCloseUp : r.firstCloseUp);
            break;
        case Forms::TwoPieces: {
            const bool second = progressFlag(r.secondFlag);
            // The pieces may be found in either order, so one flag of the two gives the first
            // close-up. With neither set, both tests fail and the strip stays put.
            if (first != second) {
                showCloseUp(r.firstCloseUp);
            } else if (first) {
                showCloseUp(r.secondCloseUp);
            }
            break;
        }
    }
}

std::vector<int> MoveAboutItemsVorn::closeUpsOpenedBy(int item) {
    for (const OpenRule& r : kOpenRules) {
        if (r.item != item) continue;
        // Leaves out the filler, which a caller could not tell from a real index 0.
        if (r.forms == Forms::One) return {r.firstCloseUp};
        return {r.firstCloseUp, r.secondCloseUp};
    }
    return {};
}

// Flags come in the order first form or piece, then second; an item without a row gives an empty
// list.
std::vector<int> MoveAboutItemsVorn::formFlags(int item) {
    for (const OpenRule& r : kOpenRules) {
        if (r.item != item) continue;
        if (r.forms == Forms::One) return {r.formFlag};
        return {r.formFlag, r.secondFlag};
    }
    return {};
}

// A new position replaces the old one, so showing another close-up needs no closing step.
void MoveAboutItemsVorn::showCloseUp(int index) { PanelItems.required().setLocalPosition(closeUpPosition(index)); }

void MoveAboutItemsVorn::reflect(engine::ClassBuilder<MoveAboutItemsVorn>& c) {
    c.field("PanelItems", &MoveAboutItemsVorn::PanelItems);
    // The lambda captures the rule number by value because it runs long after the loop has ended.
    for (int rule = 0; rule < static_cast<int>(kOpenRules.size()); ++rule)
        c.op("OpenItem" + std::to_string(kOpenRules[static_cast<std::size_t>(rule)].item),
             [rule](MoveAboutItemsVorn& v) { v.openItem(rule); });
    // OpenItem… and the room's handlers show these close-ups too.
    for (int item = 1; item <= flag::kItemCount; ++item)
        for (int number = 1; number <= kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++number)
            c.op(closeUpOperationName(item, number),
                 [index = closeUpIndex(item, number)](MoveAboutItemsVorn& v) { v.showCloseUp(index); })
                .inFamily();
}

}  // namespace vorn::game
