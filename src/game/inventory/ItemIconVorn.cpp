#include "game/inventory/ItemIconVorn.h"

#include <array>

#include "engine/OperationStopped.h"
#include "game/state/FlagStore.h"
#include "game/state/Flags.h"

namespace vorn::game {

namespace {

enum class Switch {
    HiddenWhileSet,   // hidden while the flag is set; otherwise left as the scene has it
    ShownWhileClear,  // shown while the flag is clear, hidden while it is set
    TwoPieces,        // both pieces taken: hidden; exactly one: shown; neither: left as it is
};

struct PictureRule {
    const char* picture;    // the field
    const char* operation;  // the rule's operation
    Switch kind;
    int flag;
    int secondFlag;  // the second piece, for TwoPieces
};

// In the order the pass applies them.
constexpr std::array<PictureRule, 6> kRules = {{
    {"Icon1_1", "ITEM1_1", Switch::HiddenWhileSet, flag::kItem1SecondForm, 0},
    {"Icon2_1", "ITEM2_1", Switch::HiddenWhileSet, flag::kItem2SecondForm, 0},
    {"Icon5_1", "ITEM5_1", Switch::HiddenWhileSet, flag::kItem5SecondForm, 0},
    {"Icon7_1", "ITEM7_1", Switch::HiddenWhileSet, flag::kItem7SecondForm, 0},
    {"Icon8_1", "ITEM8_1", Switch::TwoPieces, flag::kItem8FirstPiece, flag::kItem8SecondPiece},
    {"Icon10_1", "ITEM10_1", Switch::ShownWhileClear, flag::kItem10Opened, 0},
}};
static_assert(kRules.size() == ItemIconVorn::kIconCount);

}  // namespace

void ItemIconVorn::onFrame() {
    for (int rule = 0; rule < static_cast<int>(kRules.size()); ++rule) applyRule(rule);
}

void ItemIconVorn::applyRule(int rule) {
    const PictureRule& r = engine::at(kRules, rule);
    switch (r.kind) {
        case Switch::HiddenWhileSet:
            if (progressFlag(r.flag)) engine::at(icons, rule).required().setActive(false);
            break;
        case Switch::ShownWhileClear: {
            const bool opened = progressFlag(r.flag);
            engine::at(icons, rule).required().setActive(!opened);
            break;
        }
        case Switch::TwoPieces: {
            const bool first = progressFlag(r.flag), second = progressFlag(r.secondFlag);
            if (first || second) engine::at(icons, rule).required().setActive(first != second);
            break;
        }
    }
}

void ItemIconVorn::reflect(engine::ClassBuilder<ItemIconVorn>& c) {
    for (std::size_t i = 0; i < kRules.size(); ++i) c.field(kRules[i].picture, &ItemIconVorn::icons, i);
    // The pass applies them every frame.
    for (int rule = 0; rule < static_cast<int>(kRules.size()); ++rule)
        c.op(kRules[rule].operation, [rule](ItemIconVorn& s) { s.applyRule(rule); }).calledByGameCode();
}

}  // namespace vorn::game
