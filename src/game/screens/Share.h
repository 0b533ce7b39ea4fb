#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Rect.h"

namespace vorn::game {

// Shares a picture of the screen: slides the menu away, captures the screen one second later
// at the end of a frame into "shared img.png" in the cache folder, and opens the share sheet.
class Share : public engine::Script {
public:
    static constexpr std::string_view kClassName = "Share";

    engine::Handle<engine::Rect> Menuwindow;

    void GoShare();
    void SSS();

    static constexpr const char* kFileName = "shared img.png";
    static constexpr const char* kSubject = "Share";

    static void reflect(engine::ClassBuilder<Share>& c);

private:
    engine::Routine TakeSSAndShare();
};

}  // namespace vorn::game
