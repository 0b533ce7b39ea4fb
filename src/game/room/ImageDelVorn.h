#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"

namespace vorn::game {

// Pictures of the room that change for good with progress. Every frame it applies Del1vorn …
// Del7vorn from the flags alone, with no memory of earlier frames, so a loaded game looks right
// from its first frame. A clear flag changes nothing back.
class ImageDelVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "ImageDelVorn";

    std::array<engine::Handle<engine::GameObject>, 15> kesi;  // fields Kesi1 … Kesi15

    void onFrame() override;

    // Del1vorn … Del7vorn are registered from the table of rules.
    static void reflect(engine::ClassBuilder<ImageDelVorn>& c);

    // The pictures (n of Kesi<n>) that a rule shows rather than hides, for the tools that make
    // the room: those start hidden.
    static std::vector<int> picturesShown();
    // Per picture n of Kesi<n>, the flag that shows or hides it (0: none), for the solver:
    // what decides whether the controls on it, or under it, can be tapped.
    static std::vector<int> pictureFlags();

private:
    void applyRule(std::size_t rule);
};

}  // namespace vorn::game
