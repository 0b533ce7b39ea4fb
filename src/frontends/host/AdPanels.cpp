/*
 * Builds the advert, banner and consent panels as engine objects, each under a root with its own
 * canvas. The interstitial and the consent form keep their callback in a controls component on the
 * root, and their buttons are bound to its methods by name. Adverts and banners are tracked by id
 * and the form by a single handle, so showing one again replaces the earlier one. The engine is
 * fetched at every call, because it may be absent or have been replaced.
 */
#include "AdPanels.h"

#include <filesystem>
#include <system_error>

#include "PanelParts.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace vorn::frontends {

using namespace vorn::engine;
using panel::bind;
using panel::box;
using panel::label;

namespace {

// A root in the survivors with its own canvas: the usual 1080 × 1920 units, or with
// `screenPixels` the screen's size in pixels (scale 1, no margins: a banner spans the screen).
GameObject& panelRoot(Engine& e, const std::string& name, int sortOrder, bool screenPixels) {
    GameObject& root = e.survivors().createObject(name);
    Canvas& canvas = root.addComponent<Canvas>();
    // One canvas unit is then one screen pixel, so a banner's size can be used unconverted.
    if (screenPixels) canvas.referenceSize = {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
    canvas.sortOrder = sortOrder;
    return root;
}

// Over the whole screen, margins of a screen of another shape included: it takes every tap
// that reaches it.
GameObject& shade(GameObject& root, Color color) { return box(root, "Shade", {0, 0, 0}, {20000, 20000}, color); }

// Null when registerClasses has not been called for this engine; showInterstitial and
// showConsentForm then return without building a panel or calling their callback.
const ClassInfo* controlsClass(Engine& e) { return e.registry().find<AdPanelControls>(); }

constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

void AdPanels::registerClasses(Registry& registry) { registry.add<AdPanelControls>("AdPanelControls"); }

// An unknown id is ignored. The entry is erased even when its object is already gone or there is
// no engine, so no stale handle stays in the map.
void AdPanels::remove(std::map<std::uint64_t, Handle<GameObject>>& panels, std::uint64_t id) {
    auto it = panels.find(id);
    if (it == panels.end()) return;
    Engine* e = _engine ? _engine() : nullptr;
    if (GameObject* o = it->second.get(); o && e) e->destroy(*o);
    panels.erase(it);
}

bool AdPanels::hasCreative(const std::string& name) const {
    std::error_code error;
    // The error_code overload reports failure by returning false instead of throwing, so an
    // unreadable path falls back to the text version.
    return !_creatives.empty() && std::filesystem::is_regular_file(_creatives + "/" + name + ".png", error);
}

void AdPanels::showInterstitial(std::uint64_t id, const std::string& text, std::function<void()> close) {
    Engine* e = _engine ? _engine() : nullptr;
    const ClassInfo* cls = e ? controlsClass(*e) : nullptr;
    if (!cls) return;
    // A second advert with the same id would otherwise overwrite the handle and leave the first
    // panel on screen with nothing to remove it.
    remove(_adverts, id);
    GameObject& root = panelRoot(*e, "HouseAdvert", kAdvertSortOrder, false);
    // The callback lives on the root, the object the Close button is bound to below, and so lasts
    // as long as the panel.
    root.addComponent<AdPanelControls>().close = std::move(close);
    // Fully opaque, unlike the consent form's shade, so the game does not show through.
    shade(root, {0.09f, 0.11f, 0.16f, 1});
    if (hasCreative("advert-house")) {
        GameObject& creative = box(root, "Creative", {0, 0, 0}, {1080, 1920}, kWhite);
        creative.getComponent<Image>()->picture = "advert-house";
    } else {
        label(root, "Text", {0, 0, 0}, {860, 900}, text, 56, kWhite);
    }
    label(root, "Tag", {-430, 900, 0}, {180, 60}, "Advert", 30, {0.7f, 0.75f, 0.8f, 1});
    GameObject& closeButton = box(root, "Close", {390, 860, 0}, {240, 100}, {0.35f, 0.37f, 0.42f, 1});
    label(closeButton, "Label", {0, 0, 0}, {240, 100}, "Close", 40, kWhite);
    bind(closeButton, root, *cls, "Close");
    _adverts[id] = &root;
}

void AdPanels::removeInterstitial(std::uint64_t id) { remove(_adverts, id); }

void AdPanels::showBanner(std::uint64_t id, platform::AdSize size, platform::AdPosition position, const std::string& text) {
    Engine* e = _engine ? _engine() : nullptr;
    // A banner has no buttons, so it needs the engine but not the controls class.
    if (!e) return;
    remove(_banners, id);
    GameObject& root = panelRoot(*e, "Banner" + std::to_string(id), kBannerSortOrder, true);
    const float h = static_cast<float>(e->screenHeight());
    const bool top = position == platform::AdPosition::Top;
    GameObject& strip = root.createChild("Strip");
    // The origin is the screen's centre with y upwards, and the pivot puts the strip's outer edge
    // on the screen's edge. On a screen 1920 high, a top banner of height 150 sits at y 960 and
    // reaches down to 810; its text is centred 75 below the pivot, in size 50.
    strip.setLocalPosition({0, top ? h / 2 : -h / 2, 0});
    Rect& r = strip.addComponent<Rect>();
    r.size = {static_cast<float>(size.width), static_cast<float>(size.height)};
    r.pivot = {0.5f, top ? 1.0f : 0.0f};
    Image& image = strip.addComponent<Image>();
    if (hasCreative("advert-banner")) {
        image.picture = "advert-banner";
    } else {
        image.color = {0.96f, 0.82f, 0.25f, 1};
        // Children are placed from the strip's pivot, which sits on the screen's edge.
        const float middle = (top ? -0.5f : 0.5f) * static_cast<float>(size.height);
        label(strip, "Text", {0, middle, 0}, {static_cast<float>(size.width), static_cast<float>(size.height)}, text,
              std::max(16, size.height / 3), {0.1f, 0.1f, 0.1f, 1});
    }
    _banners[id] = &root;
}

void AdPanels::removeBanner(std::uint64_t id) { remove(_banners, id); }

void AdPanels::showConsentForm(std::function<void(bool consent)> answer) {
    Engine* e = _engine ? _engine() : nullptr;
    const ClassInfo* cls = e ? controlsClass(*e) : nullptr;
    if (!cls) return;
    // One form at a time: an earlier one goes away without its answer being called.
    removeConsentForm();
    GameObject& root = panelRoot(*e, "ConsentForm", kConsentSortOrder, false);
    // Both buttons lead to this one callback, through the methods bound below as Consent and
    // DoNotConsent.
    root.addComponent<AdPanelControls>().answer = std::move(answer);
    shade(root, {0, 0, 0, 0.7f});  // a modal form: taps stop here
    GameObject& dialog = box(root, "Dialog", {0, 0, 0}, {960, 1000}, {0.95f, 0.95f, 0.97f, 1});
    const Color ink{0.1f, 0.1f, 0.12f, 1};
    label(dialog, "Title", {0, 400, 0}, {880, 90}, "Your privacy", 56, ink);
    label(dialog, "Text", {0, 120, 0}, {860, 420},
          "vorn shows adverts. May the advert service use data about you to choose the adverts "
          "you see?",
          34, ink);
    GameObject& yes = box(dialog, "Consent", {0, -220, 0}, {800, 120}, {0.2f, 0.45f, 0.8f, 1});
    label(yes, "Label", {0, 0, 0}, {800, 120}, "Consent", 42, kWhite);
    bind(yes, root, *cls, "Consent");
    GameObject& no = box(dialog, "DoNotConsent", {0, -380, 0}, {800, 120}, {0.55f, 0.56f, 0.6f, 1});
    label(no, "Label", {0, 0, 0}, {800, 120}, "Do not consent", 42, kWhite);
    bind(no, root, *cls, "DoNotConsent");
    _consentForm = &root;
}

// Does nothing harmful when no form is open: the handle gives null and is simply cleared again.
void AdPanels::removeConsentForm() {
    Engine* e = _engine ? _engine() : nullptr;
    if (GameObject* o = _consentForm.get(); o && e) e->destroy(*o);
    _consentForm = nullptr;
}

}  // namespace vorn::frontends
