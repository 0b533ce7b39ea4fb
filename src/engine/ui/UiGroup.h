#pragma once

#include "../ClassBuilder.h"
#include "../Component.h"

namespace vorn::engine {

// Applied to its object and everything below it: alpha multiplies, a group that does not block
// taps makes its images no tap targets, and a group that is not interactable disables its buttons.
class UiGroup : public Component {
public:
    float alpha = 1;
    bool blocksTaps = true;
    bool interactable = true;

    static void reflect(ClassBuilder<UiGroup>& c) {
        c.field("alpha", &UiGroup::alpha).field("blocksTaps", &UiGroup::blocksTaps).field("interactable", &UiGroup::interactable);
    }
};

}  // namespace vorn::engine
