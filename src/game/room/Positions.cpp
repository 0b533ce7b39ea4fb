/*
 * Spells operation names from numbers; views are padded to three digits, item and close-up numbers
 * are not.
 */
#include "game/room/Positions.h"

#include <cstdio>

namespace vorn::game {

std::string viewOperationName(int view) {
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", view);
    return name;
}

std::string closeUpOperationName(int item, int number) {
    return "ITEM" + std::to_string(item) + "_" + std::to_string(number);
}

}  // namespace vorn::game
