/*
 * Plays the consent flow from settings and a stored answer: an update sets the status, a form is
 * shown if that status requires it, and the answer decides whether ads may be requested.
 * Completions wait in a shared Core under an id, and the worker is given only ids and flags. The
 * tasks it produces change the status and call the completions on the main thread. An update has
 * to succeed before the form can be shown, since the status starts as Unknown.
 */
#include "LocalConsentService.h"

#include <map>
#include <vector>

#include "PreferenceStore.h"
#include "Worker.h"

namespace vorn::platform {

namespace {
// Neither value may be 0, because update() reads 0 as "not answered yet".
constexpr int kConsented = 1;
constexpr int kNotConsented = 2;
}  // namespace

// "error" leaves `required` as it was, since a failing update never applies it. The other two
// names clear updateFails, so they undo an earlier "error". An unknown name changes nothing.
bool parseConsentSetting(std::string_view name, LocalConsentSettings& out) {
    if (name == "required") out.required = true, out.updateFails = false;
    else if (name == "not-required") out.required = false, out.updateFails = false;
    else if (name == "error") out.updateFails = true;
    else return false;
    return true;
}

struct LocalConsentService::Core : std::enable_shared_from_this<Core> {
    MainThreadQueue& queue;
    std::function<double()> clock;
    PreferenceStore* prefs;
    ConsentPresenter* presenter;
    LocalConsentSettings settings;
    Status status = Status::Unknown;
    int answerInMemory = 0;  // without a preference store
    bool formShown = false;
    std::uint64_t lastId = 0;
    std::map<std::uint64_t, ConsentCompletion> completions;  // by call, until they run
    std::vector<ConsentCompletion> formWaiters;               // while the form is up
    Worker worker;  // last: joined first

    Core(MainThreadQueue& q, std::function<double()> c, PreferenceStore* p, ConsentPresenter* pr, LocalConsentSettings s)
        : queue(q), clock(std::move(c)), prefs(p), presenter(pr), settings(s) {}
    double now() const { return clock ? clock() : 0; }
    // The copy in memory is read only when there is no store, and then the answer lasts as long as
    // the service.
    int storedAnswer() const { return prefs ? prefs->getInt(kAnswerKey) : answerInMemory; }

    // keep() and take() form a pair: the id travels through the worker while the completion stays
    // here. take() removes the entry, so a completion runs at most once, and it is already out of
    // the map if it calls the service again. An unknown id yields an empty function, which
    // complete() skips.
    std::uint64_t keep(ConsentCompletion completion) {
        const std::uint64_t id = ++lastId;
        completions[id] = std::move(completion);
        return id;
    }
    ConsentCompletion take(std::uint64_t id) {
        auto node = completions.extract(id);
        return node ? std::move(node.mapped()) : ConsentCompletion{};
    }
    void complete(std::uint64_t id, std::optional<FormError> error) {
        if (auto c = take(id)) c(std::move(error));
    }

    // Moves the completion from the map to the waiters, where it stays until the player answers.
    void showForm(std::uint64_t id) {
        formWaiters.push_back(take(id));
        if (formShown) return;  // a second request while the form is up waits for the same answer
        // Raised before the presenter is called, because answer() ignores a call while no form is
        // up.
        formShown = true;
        std::weak_ptr<Core> weak = weak_from_this();
        presenter->showConsentForm([weak](bool consent) {
            if (auto core = weak.lock()) core->answer(consent);
        });
    }

    // A second press finds formShown lowered and does nothing. The presenter needs no null check
    // here: the flag is raised only in showForm(), which is reached only with a presenter.
    void answer(bool consent) {
        if (!formShown) return;
        formShown = false;
        presenter->removeConsentForm();
        const int value = consent ? kConsented : kNotConsented;
        if (prefs) prefs->setInt(kAnswerKey, value);
        answerInMemory = value;
        // Obtained means answered, not agreed: a refusal sets it too, and canRequestAds() then
        // looks at the value.
        status = Status::Obtained;
        // Dismissed: the completions follow through the queue, like every other.
        queue.post(now(), [waiters = std::move(formWaiters)] {
            for (auto& w : waiters)
                if (w) w(std::nullopt);
        });
        formWaiters.clear();
    }
};

LocalConsentService::LocalConsentService(MainThreadQueue& queue, std::function<double()> clock, PreferenceStore* prefs,
                                         ConsentPresenter* presenter, LocalConsentSettings settings)
    : _core(std::make_shared<Core>(queue, std::move(clock), prefs, presenter, settings)) {}

LocalConsentService::~LocalConsentService() = default;

// The settings and the stored answer are captured at the call, so changes made before the task
// runs count only for the next update.
void LocalConsentService::update(const ConsentRequestParameters&, ConsentCompletion completion) {
    Core& core = *_core;
    const std::uint64_t id = core.keep(std::move(completion));
    // Read here, on the main thread: the preference store is not shared with the worker.
    const bool required = core.settings.required, fails = core.settings.updateFails;
    const bool answered = core.storedAnswer() != 0;
    std::weak_ptr<Core> weak = _core;
    core.worker.produce(core.queue, core.now(), [weak, id, required, fails, answered]() -> MainThreadQueue::Task {
        // With `required` set, a stored 2 gives Obtained and no stored answer gives Required;
        // without it the result is NotRequired, whatever is stored.
        const Status status = !required ? Status::NotRequired : answered ? Status::Obtained : Status::Required;
        return [weak, id, fails, status] {
            auto c = weak.lock();
            if (!c) return;
            // A failed update leaves the status as it was, so the result of an earlier successful
            // one still holds.
            if (fails) return c->complete(id, FormError{1, consent_errors::kUpdate});
            // Set before the completion runs, so that canRequestAds() already gives the new result
            // inside it.
            c->status = status;
            c->complete(id, std::nullopt);
        };
    });
}

void LocalConsentService::loadAndShowConsentFormIfRequired(ConsentCompletion completion) {
    Core& core = *_core;
    const std::uint64_t id = core.keep(std::move(completion));
    std::weak_ptr<Core> weak = _core;
    core.worker.produce(core.queue, core.now(), [weak, id, fails = core.settings.formFails]() -> MainThreadQueue::Task {
        // Loading the form is the worker's part; whether it is shown is decided on the main
        // thread, from the state that the update left.
        return [weak, id, fails] {
            auto c = weak.lock();
            if (!c) return;
            if (fails) return c->complete(id, FormError{2, consent_errors::kForm});
            if (c->status == Status::Unknown) return c->complete(id, FormError{3, consent_errors::kNotUpdated});
            // NotRequired and Obtained finish at once without an error, so a player who has
            // answered is not asked again.
            if (c->status != Status::Required) return c->complete(id, std::nullopt);
            if (!c->presenter) return c->complete(id, FormError{4, consent_errors::kNoForm});
            c->showForm(id);
        };
    });
}

// Unknown and Required both refuse, so even a stored consent counts only after an update has
// succeeded in this run.
bool LocalConsentService::canRequestAds() const {
    switch (_core->status) {
        case Status::NotRequired: return true;
        case Status::Obtained: return _core->storedAnswer() == kConsented;
        default: return false;
    }
}

LocalConsentSettings& LocalConsentService::settings() { return _core->settings; }
LocalConsentService::Status LocalConsentService::status() const { return _core->status; }
bool LocalConsentService::formShown() const { return _core->formShown; }
void LocalConsentService::answer(bool consent) { _core->answer(consent); }

}  // namespace vorn::platform
