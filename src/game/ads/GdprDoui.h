#pragma once

#include <optional>
#include <string_view>

#include "engine/Script.h"
#include "platform/ConsentService.h"

namespace vorn::game {

// The consent flow, once before the first frame: update the consent information, show the
// form if the consent SDK asks for it, and initialise the mobile ads SDK only when adverts may
// then be requested. The flow goes on when its object's scene has gone (the form stays up over
// the next scene), so its steps keep nothing of the object.
class GdprDoui : public engine::Script {
public:
    static constexpr std::string_view kClassName = "GdprDoui";

    void onStart() override;
    // The completion of the consent update.
    void OnConsentInfoUpdated(const std::optional<platform::FormError>& error);
};

// The hook for a tracking-permission request; on Android there is nothing to ask.
class AttPermissionRequest : public engine::Script {
public:
    static constexpr std::string_view kClassName = "AttPermissionRequest";

    void onCreated() override {}
};

}  // namespace vorn::game
