/*
 * Holds the one service table, created on the first call.
 */
#include "Services.h"

namespace vorn::platform {

Services& services() {
    static Services s;
    return s;
}

}  // namespace vorn::platform
