/*
 * Fetches the device anew at each call and turns a missing one into an OperationStopped.
 */
#include "game/DeviceAccess.h"

#include "engine/OperationStopped.h"
#include "platform/Services.h"

namespace vorn::game {

platform::Device& requireDevice() {
    if (platform::Device* d = platform::services().device) return *d;
    throw engine::OperationStopped("no device services");
}

}  // namespace vorn::game
