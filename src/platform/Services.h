#pragma once

#include "AdsService.h"
#include "ConsentService.h"
#include "ContentFiles.h"
#include "Device.h"
#include "PreferenceStore.h"
#include "ShareSheet.h"

namespace vorn::platform {

// The device services the game reaches, set by the frontend before the first scene loads.
// Like the engine's own services they are reached through one place, never kept by objects.
struct Services {
    PreferenceStore* prefs = nullptr;
    Device* device = nullptr;
    ShareSheet* share = nullptr;
    AdsService* ads = nullptr;
    ConsentService* consent = nullptr;
    ContentFiles* content = nullptr;
};

Services& services();

}  // namespace vorn::platform
