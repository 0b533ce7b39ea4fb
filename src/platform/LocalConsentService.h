#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "ConsentService.h"
#include "MainThreadQueue.h"

namespace vorn::platform {

class PreferenceStore;

// How the local consent service answers, for tests and the command line (`--consent`).
struct LocalConsentSettings {
    bool required = false;      // whether the player must be asked (as in the EEA)
    bool updateFails = false;   // the update ends with an error
    bool formFails = false;     // the form cannot be loaded
};

// "required", "not-required" or "error" (an update that fails); false for anything else.
bool parseConsentSetting(std::string_view name, LocalConsentSettings& out);

namespace consent_errors {
inline constexpr const char* kUpdate = "Consent information could not be updated: the consent service cannot be reached.";
inline constexpr const char* kForm = "The consent form could not be loaded.";
inline constexpr const char* kNotUpdated = "The consent form needs updated consent information.";
inline constexpr const char* kNoForm = "No consent form can be shown here.";
}  // namespace consent_errors

// Draws the consent form as an in-game dialog with two answers. Called on the main thread.
class ConsentPresenter {
public:
    virtual ~ConsentPresenter() = default;
    // Shows the form until removeConsentForm; the answer buttons call `answer(true|false)`.
    virtual void showConsentForm(std::function<void(bool consent)> answer) = 0;
    virtual void removeConsentForm() = 0;
};

// A stand-in for the user-consent SDK that reaches no network. The player's answer is kept in
// the preference store under its own key, kAnswerKey (1 consent, 2 no consent; absent: not
// asked), so it lasts between runs. Completions are produced on a worker thread and handed to
// the main thread through `queue`.
class LocalConsentService : public ConsentService {
public:
    static constexpr const char* kAnswerKey = "consent.answer";
    enum class Status { Unknown, NotRequired, Required, Obtained };

    LocalConsentService(MainThreadQueue& queue, std::function<double()> clock, PreferenceStore* prefs,
                        ConsentPresenter* presenter, LocalConsentSettings settings = {});
    ~LocalConsentService() override;

    void update(const ConsentRequestParameters& parameters, ConsentCompletion completion) override;
    void loadAndShowConsentFormIfRequired(ConsentCompletion completion) override;
    bool canRequestAds() const override;

    // Changes apply from the next call.
    LocalConsentSettings& settings();
    Status status() const;
    bool formShown() const;
    // As the form's answer buttons do.
    void answer(bool consent);

    struct Core;

private:
    std::shared_ptr<Core> _core;
};

}  // namespace vorn::platform
