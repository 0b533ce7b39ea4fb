/*
 * Runs the share as a chain: GoShare moves the menu and invokes SSS by name, which starts the
 * routine that captures, encodes, writes and shares the picture. A failed capture or write throws,
 * so the share sheet is not opened for it.
 */
#include "game/screens/Share.h"

#include "engine/Engine.h"
#include "game/Settings.h"
#include "platform/Picture.h"
#include "platform/Services.h"

namespace vorn::game {

void Share::GoShare() {
    engine().tweens().moveLocal(Menuwindow.required().object(), {3000, 0, 0}, 0.8);
    // The slide is given 0.8 and this wait 1, which leaves 0.2 before the capture routine starts.
    invoke("SSS", 1);
}

void Share::SSS() { startRoutine(TakeSSAndShare()); }

engine::Routine Share::TakeSSAndShare() {
    co_await engine::endOfFrame();
    platform::Device* device = platform::services().device;
    if (!device) throw engine::OperationStopped("no device to capture the screen");
    std::vector<std::uint8_t> png;
    {
        // The full-screen picture lives only until it is encoded.
        const platform::Picture picture = device->captureScreen();
        png = platform::encodePng(picture);
    }
    if (png.empty()) throw engine::OperationStopped("the screen could not be captured");
    const std::string path = device->cacheFolder() + "/" + kFileName;
    if (!device->writeFile(path, png)) throw engine::OperationStopped("cannot write " + path);
    // Without a share service the file is still written, but no sheet opens.
    if (platform::ShareSheet* sheet = platform::services().share) sheet->share(path, kSubject, settings::kStorePage);
}

void Share::reflect(engine::ClassBuilder<Share>& c) {
    c.field("Menuwindow", &Share::Menuwindow).op("GoShare", &Share::GoShare).op("SSS", &Share::SSS).scheduled();
}

}  // namespace vorn::game
