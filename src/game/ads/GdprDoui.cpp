/*
 * Asks for consent and starts the adverts SDK only when consent allows it. The work is a chain of
 * completions: update, the form if required, canRequestAds, then initialize; an error from the
 * update or the form is logged and ends the chain. The callbacks capture no script, so the chain
 * can go on after the GdprDoui object has gone, and each step looks up the active engine.
 */
#include "game/ads/GdprDoui.h"

#include <string>

#include "engine/Engine.h"
#include "game/ads/AdServices.h"

namespace vorn::game {

namespace {

// Each step runs from an SDK completion, under the failure rule, in whichever scene is loaded.
template <class F>
void step(const char* what, F&& fn) {
    // Without an active engine the step is dropped, which ends the chain there.
    if (engine::Engine* e = engine::Engine::active()) e->guarded(nullptr, std::string("GdprDoui ") + what, fn);
}

void log(engine::LogLevel level, const std::string& text) {
    if (engine::Engine* e = engine::Engine::active()) e->log(level, text);
}

void logAdapters(const platform::InitializationStatus& status) {
    for (const auto& [name, state] : status.adapters)
        log(engine::LogLevel::Info, "Adapter: " + name +
                                        (state == platform::AdapterState::Ready ? " is initialized." : " not ready."));
}

void onFormDone(const std::optional<platform::FormError>& error) {
    if (error) return log(engine::LogLevel::Error, error->message);
    // A refusal ends the chain without a log line.
    if (!consentService().canRequestAds()) return;
    adsService().initialize([](const platform::InitializationStatus& status) {
        step("initialisation completion", [&] { logAdapters(status); });
    });
}

void consentInfoUpdated(const std::optional<platform::FormError>& error) {
    if (error) return log(engine::LogLevel::Error, error->message);
    consentService().loadAndShowConsentFormIfRequired([](std::optional<platform::FormError> formError) {
        step("form completion", [&] { onFormDone(formError); });
    });
}

}  // namespace

void GdprDoui::onStart() {
    platform::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    consentService().update(parameters, [](std::optional<platform::FormError> error) {
        step("OnConsentInfoUpdated", [&] { consentInfoUpdated(error); });
    });
}

void GdprDoui::OnConsentInfoUpdated(const std::optional<platform::FormError>& error) { consentInfoUpdated(error); }

}  // namespace vorn::game
