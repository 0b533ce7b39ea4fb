#include "MonkeyChecks.h"

#include "engine/GameObject.h"
#include "frontends/script/PlayScript.h"
#include "game/state/Flags.h"

namespace vorn::monkey {

namespace {

constexpr const char* kIconStore = "IconShowDelVorn";

}  // namespace

// Played with the default options (adverts load and show, no consent asked), the game's content
// logs no error at all: every entry here is a service told to fail, whose failure the game
// reports as the mobile SDKs' sample code does.
const std::vector<ExpectedError>& expectedErrors() {
    static const std::vector<ExpectedError> kExpected = {
        {"interstitial ad failed to load an ad with error : ",
         "the full-screen advert's load failed (--ads no-fill or fail-load): AdmobBG logs the SDK's error and goes on "
         "without an advert",
         [](const frontends::HostOptions& o) {
             return o.ads.outcome == platform::AdOutcome::NoFill || o.ads.outcome == platform::AdOutcome::FailLoad;
         }},
        {"Consent information could not be updated",
         "the consent update failed (--consent error): the consent script logs it and the game starts without asking",
         [](const frontends::HostOptions& o) { return o.consent.updateFails; }},
    };
    return kExpected;
}

const ExpectedError* findExpectedError(const std::string& line, const frontends::HostOptions& options) {
    for (const ExpectedError& e : expectedErrors())
        if (line.starts_with(e.text) && e.when(options)) return &e;
    return nullptr;
}

void MonkeyChecks::launched() {
    _logRead = 0;
    _scene.clear();
    _held = {};
}

bool MonkeyChecks::flag(int n, bool& value) {
    try {
        value = _context.flagValue(_context.names().flagStore, n);
        return true;
    } catch (const frontends::Stopped&) {
        return false;  // a scene without the flag store, or with a shorter table
    }
}

std::vector<std::string> MonkeyChecks::check(long move, const std::string& what) {
    std::vector<std::string> broken;
    const std::string at = "move " + std::to_string(move) + " (" + what + "): ";

    const auto& lines = _app.log().lines;
    for (; _logRead < lines.size(); ++_logRead) {
        const auto& line = lines[_logRead];
        if (line.level != engine::LogLevel::Error) continue;
        if (findExpectedError(line.text, _context.options()))
            ++_expectedSeen;
        else
            broken.push_back(at + "an error line the content does not expect: " + line.text);
    }

    if (!_app.started()) return broken;
    engine::Engine& e = _app.engine();
    const std::string scene = e.currentScene() ? e.currentScene()->name() : std::string();

    int selected = 0;
    for (int item = 1; item <= game::flag::kItemCount; ++item) {
        bool on = false;
        if (flag(game::flag::selected(item), on) && on) ++selected;
    }
    if (selected > 1) broken.push_back(at + std::to_string(selected) + " items are selected at once");

    // Held items are watched where the bar shows them: within one stay in such a scene, nothing
    // takes an item away but its use.
    const engine::Component* icons = e.findFirst(kIconStore);
    std::array<bool, 11> held{};
    if (icons) {
        for (int item = 1; item <= game::flag::kItemCount; ++item) {
            bool isHeld = false, usedUp = false;
            if (!flag(game::flag::held(item), isHeld) || !flag(game::flag::usedUp(item), usedUp)) continue;
            held[static_cast<std::size_t>(item)] = isHeld && !usedUp;
            const std::string name = "item " + std::to_string(item);
            if (scene == _scene && _held[static_cast<std::size_t>(item)] && !isHeld)
                broken.push_back(at + name + " was held and is gone without being used");
            try {
                const engine::GameObject& icon = _context.object(std::string(kIconStore) + ".Item" + std::to_string(item));
                if (icon.activeSelf() != (isHeld && !usedUp))
                    broken.push_back(at + name + (icon.activeSelf() ? "'s icon shows though it is not held"
                                                                    : "'s icon is missing from the bar though it is held"));
            } catch (const frontends::Stopped&) {
            }
        }
    }
    _held = held;
    _scene = icons ? scene : std::string();
    return broken;
}

}  // namespace vorn::monkey
