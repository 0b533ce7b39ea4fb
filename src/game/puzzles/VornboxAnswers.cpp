#include "game/puzzles/VornboxAnswers.h"

#include <array>

#include "game/state/Flags.h"

namespace vorn::game {

namespace {

// Dials PushBotton1, PushBotton2, … that all share one run and one start value.
std::vector<Dial> numberedDials(int lowest, int highest, int start, const std::vector<int>& answer) {
    std::vector<Dial> dials;
    for (int value : answer) dials.push_back({"PushBotton" + std::to_string(dials.size() + 1), lowest, highest, start, value});
    return dials;
}

using B1 = Vornbox1Answer;
using B2 = Vornbox2Answer;
using B3 = Vornbox3Answer;
using B4 = Vornbox4Answer;
using B5 = Vornbox5Answer;

// The five locks, in class order: dials (run, start, answer, dial 0 first), the flag that must
// be set as well, the flag that success sets, the view that success shows.
const std::array<DialLockDesign, 5>& dialLocks() {
    static const std::array<DialLockDesign, 5> locks = {{
        {numberedDials(B1::NUMBER0, B1::NUMBER9, B1::NUMBER0, {5, 2, 9}), {}, flag::kDialLock1Solved, 2},
        {numberedDials(B2::NUMBER0, B2::NUMBER3, B2::NUMBER0, {0, 2, 1, 0, 2, 0}), flag::kDialLock1Solved,
         flag::kDialLock2Solved, 34},
        {numberedDials(B3::NUMBER0, B3::NUMBER11, B3::NUMBER0, {2, 1, 8, 6}), flag::kDialLock3Opened, {}, 43},
        {numberedDials(B4::NUMBER0, B4::NUMBER9, B4::NUMBER0, {8, 4, 2, 7}), {}, {}, 50},
        {{{"PushBottonTATE", B5::NUMBER_TATE0, B5::NUMBER_TATE4, B5::NUMBER_TATE0, B5::NUMBER_TATE3},
          {"PushBottonYOKO", B5::NUMBER_YOKO0, B5::NUMBER_YOKO4, B5::NUMBER_YOKO0, B5::NUMBER_YOKO3},
          {"PushBottonJIKAN", B5::NUMBER_JIKAN0, B5::NUMBER_JIKAN3, B5::NUMBER_JIKAN0, B5::NUMBER_JIKAN3}},
         {}, flag::kDialLock5Solved, 54},
    }};
    return locks;
}

}  // namespace

const DialLockDesign& Vornbox1Answer::design() { return dialLocks()[0]; }
const DialLockDesign& Vornbox2Answer::design() { return dialLocks()[1]; }
const DialLockDesign& Vornbox3Answer::design() { return dialLocks()[2]; }
const DialLockDesign& Vornbox4Answer::design() { return dialLocks()[3]; }
const DialLockDesign& Vornbox5Answer::design() { return dialLocks()[4]; }

}  // namespace vorn::game
