#pragma once

#include <string_view>

#include "game/puzzles/PanelSequence.h"

namespace vorn::game {

// The room's four scripted sequences; each one's steps are a table (VornAmimes.cpp).

class VornAmime1 : public PanelSequenceOf<VornAmime1, 9> {
public:
    static constexpr std::string_view kClassName = "VornAmime1";

    static const SequenceDesign& design();
};

// Starts when an item use raises its trigger flag, as often as it is raised.
class VornAmime2 : public PanelSequenceOf<VornAmime2, 5> {
public:
    static constexpr std::string_view kClassName = "VornAmime2";

    static const SequenceDesign& design();
};

class VornAmime3 : public PanelSequenceOf<VornAmime3, 8> {
public:
    static constexpr std::string_view kClassName = "VornAmime3";

    static const SequenceDesign& design();
};

class VornAmime4 : public PanelSequenceOf<VornAmime4, 4> {
public:
    static constexpr std::string_view kClassName = "VornAmime4";

    static const SequenceDesign& design();
};

}  // namespace vorn::game
