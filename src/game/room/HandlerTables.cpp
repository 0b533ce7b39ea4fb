/*
 * Decides what the room does on its flag-dependent arrows, pickups and item uses, as three tables
 * of cases built from a few small helpers. The tables work together only through progress flags: a
 * pickup sets the flags that a use tests, a use sets flags that arrows read, and some uses bring
 * an item back in a second form for a later use. MovesVorn registers one operation per row and
 * runs the first case that holds. Each table is a function-local static, built once and then
 * unchanged, so references and pointers to its rows stay valid.
 */
#include "game/room/HandlerSteps.h"

namespace vorn::game {

using namespace flag;

namespace {

// A handler that tests one flag: the case for it set, then the case for it clear.
std::vector<HandlerCase> ifFlag(int f, std::vector<Step> ifSet, std::vector<Step> ifClear) {
    // The second case has no tests, so it holds whenever it is reached, which is only when the
    // flag is clear. An empty list for the set flag still ends the search: with kItem8UsedOnItem10
    // set, Idou02vorn picks its empty first case and does nothing, rather than falling through to
    // close-up 10, 3.
    return {{{isSet(f)}, std::move(ifSet)}, {{}, std::move(ifClear)}};
}

// Every pickup writes its flags, plays sound effect 1, then shows what it shows.
std::vector<Step> pickup(std::vector<Step> writes, std::vector<Step> shows) {
    // The writes come first, so the flags are already up to date when the sound plays and the
    // strips move. Item3get1vorn becomes: set kItem3Taken, set held(3), sound 1, close-up 3, 1,
    // view 25.
    writes.push_back(sound(1));
    writes.insert(writes.end(), shows.begin(), shows.end());
    return writes;
}

// One case without tests, which holds whatever the flags are; a pickup built with it does not
// check whether the item was taken before.
std::vector<HandlerCase> always(std::vector<Step> steps) { return {{{}, std::move(steps)}}; }

}  // namespace

// Arrows whose destination follows progress: set a flag, move, then sound.
const std::vector<HandlerRow>& navigationHandlers() {
    // Some cases have no steps on purpose: Idou19vorn does nothing until LRbox1vorn has set
    // kBoxSpotOpened, and Idou18vorn does nothing when item 9 is placed without item 2. Idou18vorn
    // and Idou29vorn spell out all four combinations of their two flags, so the order of their
    // cases is free. Idou31vorn ends in a fallback instead: view 85 needs sequence 1 played and
    // item 1 not yet taken, and everything else gives view 73. Two rows also write progress:
    // LRbox1vorn as above, and Idou01vorn, whose kItem10Opened is needed by Item10use1vorn.
    static const std::vector<HandlerRow> rows = {
        {"LRbox1vorn", ifFlag(kItem4UsedFirstSpot, {setFlag(kBoxSpotOpened), view(74), sound(4)}, {view(75)})},
        {"Idou01vorn", ifFlag(kItem8UsedOnItem10, {setFlag(kItem10Opened), closeUp(10, 2), sound(9)}, {sound(9)})},
        {"Idou02vorn", ifFlag(kItem8UsedOnItem10, {}, {closeUp(10, 3)})},
        {"Idou03vorn", ifFlag(kDialLock1Solved, {view(5), sound(10)}, {view(3)})},
        {"Idou04vorn", ifFlag(kItem10Taken, {view(11), sound(11)}, {view(10), sound(11)})},
        {"Idou05vorn", ifFlag(kItem5SecondForm, {view(14)}, {view(12)})},
        {"Idou06vorn", ifFlag(kItem8FirstPiece, {view(17), sound(13)}, {view(16), sound(13)})},
        {"Idou07vorn", ifFlag(kItem3Taken, {view(25), sound(13)}, {view(18)})},
        {"Idou08vorn", ifFlag(kItem5SecondFormUsed, {view(26)}, {view(2)})},
        {"Idou09vorn", ifFlag(kItem2SecondForm, {view(28)}, {view(27)})},
        {"Idou10vorn", ifFlag(kItem7SecondForm, {view(33), sound(15)}, {view(32), sound(15)})},
        {"Idou11vorn", ifFlag(kDialLock2Solved, {view(37), sound(10)}, {view(36)})},
        {"Idou12vorn", ifFlag(kItem6Taken, {view(44), sound(17)}, {view(42)})},
        {"Idou13vorn", ifFlag(kItem7FirstForm, {view(46)}, {view(45)})},
        {"Idou14vorn", ifFlag(kSequence3Played, {view(51)}, {view(26)})},
        {"Idou15vorn", ifFlag(kSequence3Played, {view(47)}, {view(34)})},
        {"Idou16vorn", ifFlag(kDialLock5Solved, {view(57), sound(10)}, {view(56)})},
        {"Idou17vorn", ifFlag(kItem5FirstForm, {view(63), sound(20)}, {view(62), sound(20)})},
        {"Idou18vorn",
         {{{isSet(kItem2FirstFormPlaced), isSet(kItem9Placed)}, {view(67), sound(21)}},
          {{isSet(kItem2FirstFormPlaced), isClear(kItem9Placed)}, {view(66), sound(21)}},
          {{isClear(kItem2FirstFormPlaced), isClear(kItem9Placed)}, {view(65)}},
          {{isClear(kItem2FirstFormPlaced), isSet(kItem9Placed)}, {}}}},
        {"Idou19vorn",
         {{{isSet(kBoxSpotOpened), isSet(kItem5FirstFormPlaced)}, {view(83), sound(23)}},
          {{isSet(kBoxSpotOpened), isClear(kItem5FirstFormPlaced)}, {view(82), sound(23)}},
          {{isClear(kBoxSpotOpened)}, {}}}},
        {"Idou20vorn", ifFlag(kItem9Taken, {view(98)}, {view(97)})},
        {"Idou21vorn", ifFlag(kWayOpenedByItem1, {view(100), sound(18)}, {view(99)})},
        {"Idou22vorn", ifFlag(kItem5SecondFormUsed, {view(104)}, {view(102)})},
        {"Idou23vorn", ifFlag(kItem7SecondFormUsed, {view(115)}, {view(113)})},
        {"Idou24vorn", ifFlag(kItem1SecondForm, {view(125), sound(17)}, {view(118)})},
        {"Idou25vorn", ifFlag(kItem4Taken, {view(146)}, {view(144)})},
        {"Idou26vorn", ifFlag(kItem8SecondPiece, {view(150), sound(35)}, {view(149), sound(35)})},
        {"Idou27vorn", ifFlag(kItem6Used, {view(148)}, {view(147)})},
        {"Idou28vorn", ifFlag(kBoxSpotOpened, {}, {view(75)})},
        {"Idou29vorn",
         {{{isSet(kSequence4Played), isSet(kItem2FirstForm)}, {view(140)}},
          {{isSet(kSequence4Played), isClear(kItem2FirstForm)}, {view(139)}},
          {{isClear(kSequence4Played), isSet(kItem7FirstFormPlaced)}, {view(137)}},
          {{isClear(kSequence4Played), isClear(kItem7FirstFormPlaced)}, {view(136)}}}},
        {"Idou30vorn", ifFlag(kItem2SecondFormUsed, {view(31)}, {view(29)})},
        {"Idou31vorn",
         {{{isSet(kSequence1Played), isClear(kItem1FirstForm)}, {view(85)}},
          {{}, {view(73)}}}},
    };
    return rows;
}

// Hot spots where an item lies. Each shows the view its arrow shows once the item is taken.
const std::vector<HandlerRow>& pickupHandlers() {
    // A first pickup sets held(n). Item1get2vorn, Item7get1vorn and Item9get2vorn clear usedUp(n)
    // instead, because the item was held before and an earlier use took it off the bar.
    // Item9get2vorn also clears kItem9Placed, undoing Item9use2vorn, so Idou18vorn goes back from
    // view 67 to 66. The two pieces of item 8 can be taken in either order: if piece 2 comes first
    // it shows close-up 8, 1, and Item8get1vorn then finds kItem8SecondPiece set and shows
    // close-up 8, 2.
    static const std::vector<HandlerRow> rows = {
        {"Item1get1vorn", always(pickup({setFlag(kItem1FirstForm), setFlag(held(1))}, {view(73), closeUp(1, 1)}))},
        {"Item1get2vorn", always(pickup({setFlag(kItem1SecondForm), clearFlag(usedUp(1))}, {closeUp(1, 2), view(125)}))},
        {"Item2get1vorn", always(pickup({setFlag(held(2)), setFlag(kItem2FirstForm)}, {closeUp(2, 1), view(140)}))},
        {"Item3get1vorn", always(pickup({setFlag(kItem3Taken), setFlag(held(3))}, {closeUp(3, 1), view(25)}))},
        {"Item4get1vorn", always(pickup({setFlag(held(4)), setFlag(kItem4Taken)}, {closeUp(4, 1), view(146)}))},
        {"Item5get1vorn", always(pickup({setFlag(held(5)), setFlag(kItem5FirstForm)}, {closeUp(5, 1), view(63)}))},
        {"Item6get1vorn", always(pickup({setFlag(held(6)), setFlag(kItem6Taken)}, {view(44), closeUp(6, 1)}))},
        {"Item7get1vorn", always(pickup({clearFlag(usedUp(7)), setFlag(kItem7SecondForm)}, {closeUp(7, 2), view(33)}))},
        {"Item7get2vorn", always(pickup({setFlag(held(7)), setFlag(kItem7FirstForm)}, {closeUp(7, 1), view(46)}))},
        // The piece taken second shows the whole item: the other piece's flag is read before writing.
        {"Item8get1vorn",
         {{{isSet(kItem8SecondPiece)}, pickup({setFlag(held(8)), setFlag(kItem8FirstPiece)}, {closeUp(8, 2), view(17)})},
          {{}, pickup({setFlag(held(8)), setFlag(kItem8FirstPiece)}, {closeUp(8, 1), view(17)})}}},
        {"Item8get2vorn",
         {{{isSet(kItem8FirstPiece)}, pickup({setFlag(held(8)), setFlag(kItem8SecondPiece)}, {closeUp(8, 2), view(150)})},
          {{}, pickup({setFlag(held(8)), setFlag(kItem8SecondPiece)}, {closeUp(8, 1), view(150)})}}},
        {"Item9get1vorn", always(pickup({setFlag(held(9)), setFlag(kItem9Taken)}, {closeUp(9, 1), view(98)}))},
        {"Item9get2vorn", always(pickup({clearFlag(usedUp(9)), clearFlag(kItem9Placed)}, {closeUp(9, 1), view(66)}))},
        {"Item10get1vorn", always(pickup({setFlag(held(10)), setFlag(kItem10Taken)}, {closeUp(10, 1), view(11)}))},
    };
    return rows;
}

// Hot spots where the selected item is used. A case that does not hold does nothing and is
// silent; the fallbacks and first branches are cases of their own.
const std::vector<HandlerRow>& useHandlers() {
    // The selected flag belongs to the item number, not to its form, so a use also tests a form or
    // taken flag. useUp clears the selection, so a second tap fails that test; items 3, 4 and 6
    // have no useUp here and stay on the bar. Item 5 makes a round trip: Item5use1vorn uses it up,
    // Item3use1vorn or Item3use2vorn clears usedUp(5) and sets its second form, and Item5use2vorn
    // spends that and raises kSequence2Trigger. In Item1use2vorn and Item4use2vorn the case for a
    // finished use comes first and needs no selection.
    static const std::vector<HandlerRow> rows = {
        {"Item1use1vorn",
         {{{itemSelected(1), isSet(kItem1FirstForm)},
           {setFlag(kWayOpenedByItem1), setFlag(kItem1FirstFormUsed), useUp(1), sound(4), view(87)}}}},
        {"Item1use2vorn",
         {{{isSet(kItem1SecondFormUsed)}, {sound(30), view(106)}},
          {{itemSelected(1), isSet(kItem1SecondForm)}, {setFlag(kItem1SecondFormUsed), useUp(1), sound(4)}}}},
        {"Item1use3vorn",
         {{{itemSelected(1), isSet(kItem1FirstForm), isClear(kItem1SecondForm)}, {sound(4), view(129)}}}},
        {"Item2use1vorn",
         {{{itemSelected(2), isSet(kItem2FirstForm)}, {setFlag(kItem2FirstFormPlaced), useUp(2), sound(4), view(64)}}}},
        {"Item2use2vorn",
         {{{itemSelected(2), isSet(kItem2SecondForm)}, {setFlag(kItem2SecondFormUsed), sound(14), view(31)}}}},
        // The valve fills the flask only where it stands on the stand under the spout.
        {"Item3use1vorn",
         {{{itemSelected(3), isSet(kItem3Taken), isSet(kItem1FirstFormUsed), isSet(kItem5FirstFormPlaced)},
           {clearFlag(usedUp(5)), setFlag(kItem5SecondForm), sound(1), closeUp(5, 2), view(14)}},
          {{}, {view(13), sound(12)}}}},
        {"Item3use2vorn",
         {{{itemSelected(3), isSet(kItem3Taken), isSet(kItem1FirstFormUsed), isSet(kItem5FirstFormPlaced)},
           {clearFlag(usedUp(5)), setFlag(kItem5SecondForm), sound(1), closeUp(5, 2), view(14)}},
          {{}, {view(12), sound(12)}}}},
        {"Item3use3vorn", {{{itemSelected(3), isSet(kItem3Taken)}, {sound(34), view(145)}}}},
        {"Item4use1vorn",
         {{{itemSelected(4), isSet(kItem4Taken), isClear(kItem4UsedFirstSpot)}, {setFlag(kItem4UsedFirstSpot), sound(19)}}}},
        {"Item4use2vorn",
         {{{isSet(kItem4UsedSecondSpot)}, {view(135)}},
          {{itemSelected(4), isSet(kItem4Taken)}, {setFlag(kItem4UsedSecondSpot), setFlag(kDialLock3Opened), sound(19)}}}},
        {"Item5use1vorn",
         {{{itemSelected(5), isSet(kItem5FirstForm)}, {setFlag(kItem5FirstFormPlaced), useUp(5), sound(24), view(83)}}}},
        {"Item5use2vorn",
         {{{itemSelected(5), isSet(kItem5SecondForm)},
           {setFlag(kItem5SecondFormUsed), setFlag(kSequence2Trigger), useUp(5), view(103)}}}},
        {"Item6use1vorn", {{{itemSelected(6), isSet(kItem6Taken)}, {setFlag(kItem6Used), sound(14), view(148)}}}},
        {"Item7use1vorn", {{{itemSelected(7), isSet(kItem7SecondForm)}, {setFlag(kItem7SecondFormUsed), sound(31), view(115)}}}},
        {"Item7use2vorn",
         {{{itemSelected(7), isSet(kItem7FirstForm)}, {setFlag(kItem7FirstFormPlaced), useUp(7), sound(1), view(137)}}}},
        {"Item8use1vorn",
         {{{itemSelected(8), isSet(kItem8FirstPiece), isSet(kItem8SecondPiece)},
           {setFlag(kItem8UsedOnItem10), useUp(8), sound(1), closeUp(10, 4)}}}},
        {"Item9use1vorn",
         {{{itemSelected(9), isSet(kItem9Taken)}, {clearFlag(usedUp(2)), setFlag(kItem2SecondForm), sound(1), closeUp(2, 2), view(28)}}}},
        {"Item9use2vorn", {{{itemSelected(9), isSet(kItem9Taken)}, {setFlag(kItem9Placed), useUp(9), view(67)}}}},
        {"Item10use1vorn", {{{itemSelected(10), isSet(kItem10Taken), isSet(kItem10Opened)}, {view(59)}}}},
    };
    return rows;
}

// Searches navigation, then pickups, then uses, and returns the first match, so a name must be
// unique across all three tables for every row to be reachable.
const HandlerRow* handlerRow(std::string_view name) {
    // The list calls all three functions before the loop starts, so even a hit in the first table
    // has built the others.
    for (const auto* table : {&navigationHandlers(), &pickupHandlers(), &useHandlers()})
        for (const HandlerRow& row : *table)
            if (row.name == name) return &row;
    // An unknown name gives null, which the caller has to test for.
    return nullptr;
}

}  // namespace vorn::game
