/*
 * Records a share and then shows it as a modal panel built from engine objects. The root carries
 * the canvas and the controller, the shade and sheet hang below it, and the two buttons call
 * operations on that controller.
 */
#include "SharePanel.h"

#include "PanelParts.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace vorn::frontends {

using namespace vorn::engine;
using panel::box;
using panel::label;

namespace {
constexpr int kPanelSortOrder = 900;  // over the game, under the adverts' panels
}  // namespace

void PanelShareSheet::registerClasses(Registry& registry) { registry.add<SharePanelControls>("SharePanelControls"); }

void PanelShareSheet::share(const std::string& filePath, const std::string& subject, const std::string& text) {
    RecordingShareSheet::share(filePath, subject, text);
    Engine* e = _engine ? _engine() : nullptr;
    // The record above is kept even when no panel can be drawn, either because no engine runs or
    // because registerClasses() was not called on its registry.
    const ClassInfo* cls = e ? e->registry().find<SharePanelControls>() : nullptr;
    if (!e || !cls) return;
    // The panel is found again by its name, so a second share replaces the first instead of
    // stacking on it.
    if (GameObject* old = e->findAny("SharePanel")) e->destroy(*old);

    // Built in the survivors, so that it stays up whatever scene is shown until it is closed.
    GameObject& root = e->survivors().createObject("SharePanel");
    root.addComponent<Canvas>().sortOrder = kPanelSortOrder;
    auto& controls = root.addComponent<SharePanelControls>();
    // For "/tmp/a/shot.png" this is "/tmp/a", the folder that OpenFolder passes on.
    controls.folder = std::filesystem::path(filePath).parent_path().string();
    controls.openFolder = _openFolder;

    box(root, "Shade", {0, 0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});  // a modal sheet: taps stop here
    GameObject& sheet = box(root, "Sheet", {0, 0, 0}, {960, 900}, {0.16f, 0.18f, 0.22f, 1});
    label(sheet, "Title", {0, 360, 0}, {880, 90}, "Shared", 56);
    label(sheet, "Where", {0, 120, 0}, {880, 340}, "The picture is saved as\n" + filePath, 34);
    label(sheet, "Subject", {0, -90, 0}, {880, 60}, "Subject: " + subject, 34);
    label(sheet, "Text", {0, -170, 0}, {880, 90}, text, 30);

    GameObject& open = box(sheet, "OpenFolder", {-220, -340, 0}, {380, 110}, {0.25f, 0.45f, 0.75f, 1});
    label(open, "Label", {0, 0, 0}, {380, 110}, "Open folder", 40);
    // Both buttons target the root, where the controller sits: Close destroys its own object, and
    // that has to be the whole panel rather than the button.
    panel::bind(open, root, *cls, "OpenFolder");
    GameObject& close = box(sheet, "Close", {220, -340, 0}, {380, 110}, {0.4f, 0.4f, 0.45f, 1});
    label(close, "Label", {0, 0, 0}, {380, 110}, "Close", 40);
    panel::bind(close, root, *cls, "Close");
}

}  // namespace vorn::frontends
