#pragma once

#include <string_view>

#include "game/puzzles/DialLock.h"

namespace vorn::game {

// The five dial locks of the room; their differences are one table (VornboxAnswers.cpp).
// Each names the values its dials can take.

class Vornbox1Answer : public DialLockOf<Vornbox1Answer> {
public:
    static constexpr std::string_view kClassName = "Vornbox1Answer";

    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4, NUMBER5 = 5, NUMBER6 = 6,
                         NUMBER7 = 7, NUMBER8 = 8, NUMBER9 = 9;
    static const DialLockDesign& design();
};

class Vornbox2Answer : public DialLockOf<Vornbox2Answer> {
public:
    static constexpr std::string_view kClassName = "Vornbox2Answer";

    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3;
    static const DialLockDesign& design();
};

class Vornbox3Answer : public DialLockOf<Vornbox3Answer> {
public:
    static constexpr std::string_view kClassName = "Vornbox3Answer";

    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4, NUMBER5 = 5, NUMBER6 = 6,
                         NUMBER7 = 7, NUMBER8 = 8, NUMBER9 = 9, NUMBER10 = 10, NUMBER11 = 11;
    static const DialLockDesign& design();
};

class Vornbox4Answer : public DialLockOf<Vornbox4Answer> {
public:
    static constexpr std::string_view kClassName = "Vornbox4Answer";

    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4, NUMBER5 = 5, NUMBER6 = 6,
                         NUMBER7 = 7, NUMBER8 = 8, NUMBER9 = 9;
    static const DialLockDesign& design();
};

// Three dials with runs of their own in one numbering, so that they share one picture table:
// vertical ("tate") 0–4, horizontal ("yoko") 5–9, time ("jikan") 10–13.
class Vornbox5Answer : public DialLockOf<Vornbox5Answer> {
public:
    static constexpr std::string_view kClassName = "Vornbox5Answer";

    static constexpr int NUMBER_TATE0 = 0, NUMBER_TATE1 = 1, NUMBER_TATE2 = 2, NUMBER_TATE3 = 3, NUMBER_TATE4 = 4;
    static constexpr int NUMBER_YOKO0 = 5, NUMBER_YOKO1 = 6, NUMBER_YOKO2 = 7, NUMBER_YOKO3 = 8, NUMBER_YOKO4 = 9;
    static constexpr int NUMBER_JIKAN0 = 10, NUMBER_JIKAN1 = 11, NUMBER_JIKAN2 = 12, NUMBER_JIKAN3 = 13;
    static const DialLockDesign& design();
};

}  // namespace vorn::game
