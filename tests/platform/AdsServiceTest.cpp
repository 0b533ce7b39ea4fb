/*
 * Checks that service callbacks reach their caller through a MainThreadQueue, and only when a test
 * drains it at a time the test picks. The first tests cover the queue and the Worker that fills it
 * from another thread; the rest drive the local ads and consent services against a hand-set clock
 * and a recording presenter. Calls into a service change its state or the screen at once, while
 * completions and events wait in the queue. So a test acts, checks the screen, drains, and then
 * checks what the callbacks reported.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RecordingPresenters.h"
#include "engine/Log.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"
#include "platform/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/Worker.h"

namespace vorn::platform {
namespace {

using testing::RecordingPresenters;

struct Lines : engine::Logger {
    // The text arrives as a view, so it is copied into a string that outlives the call; the level
    // is dropped.
    void log(engine::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// ------------------------------------------------------------------ the queue and the worker

TEST(MainThreadQueue, RunsWhatIsDueByDueTimeThenOrderAndLeavesTheRest) {
    MainThreadQueue q;
    std::vector<std::string> ran;
    // Posted first but due second: "a" overtakes it, while "c", due at the same 2.0, keeps its
    // posting order behind it.
    q.post(2.0, [&] { ran.push_back("b at 2"); });
    q.post(1.0, [&] { ran.push_back("a at 1"); });
    q.post(2.0, [&] { ran.push_back("c at 2"); });
    q.post(3.0, [&] { ran.push_back("d at 3"); });
    // 1/60 summed 120 times falls just short of 2; the drain allows for it.
    double now = 0;
    for (int i = 0; i < 120; ++i) now += 1.0 / 60;
    EXPECT_EQ(q.drain(now), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a at 1", "b at 2", "c at 2"}));
    EXPECT_EQ(q.pending(), 1u);
}

TEST(MainThreadQueue, WhatATaskPostsWaitsForTheNextDrain) {
    MainThreadQueue q;
    int inner = 0;
    // The inner task is already overdue when posted, since the drain runs at 10. Were it taken in
    // the same drain, a task that reposts itself could keep that drain going for ever.
    q.post(0, [&] { q.post(0, [&] { ++inner; }); });
    q.drain(10);
    EXPECT_EQ(inner, 0);
    q.drain(10);
    EXPECT_EQ(inner, 1);
}

TEST(MainThreadQueue, ATaskThatThrowsIsReportedAndTheOthersRun) {
    Lines log;
    MainThreadQueue q(&log);
    int ran = 0;
    // Same due time as the counting task and posted first, so it throws before the other has run.
    q.post(0, [] { throw std::runtime_error("broken"); });
    q.post(0, [&] { ++ran; });
    q.drain(0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a service completion stopped: broken"}));
}

TEST(Worker, ProducesOffTheMainThreadAndTheTaskRunsAtTheDrain) {
    MainThreadQueue q;
    Worker worker;
    const auto main = std::this_thread::get_id();
    // Written on two threads and read below without a lock; that holds because the drain waits for
    // the producer. A default id matches no running thread, so ranOn equals main only if the task
    // ran.
    std::thread::id producedOn, ranOn;
    // The return type is spelled out because the body returns a lambda, which has to become a
    // Task.
    worker.produce(q, 0, [&]() -> MainThreadQueue::Task {
        producedOn = std::this_thread::get_id();
        // A slow producer: the drain must wait for it rather than miss it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return [&] { ranOn = std::this_thread::get_id(); };
    });
    EXPECT_EQ(q.drain(0), 1u);
    EXPECT_NE(producedOn, main);
    EXPECT_EQ(ranOn, main);
}

TEST(Worker, ADrainDoesNotWaitForWhatIsNotDueYet) {
    MainThreadQueue q;
    std::promise<void> release;
    // A shared future can be copied, so the producer holds its own copy; a plain future would make
    // the lambda move-only.
    auto released = release.get_future().share();
    {
        Worker worker;
        // Its producer cannot end before the drain has returned: a drain that waited would hang.
        worker.produce(q, 5, [released]() -> MainThreadQueue::Task {
            // The wait is bounded so that a wrong drain fails the test: it would return after
            // about 5 s, over the 2 s limit checked below.
            released.wait_for(std::chrono::seconds(5));
            return [] {};
        });
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(q.drain(1), 0u);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
        // Must come before the block ends, or the worker's end would sit out the rest of the
        // producer's wait.
        release.set_value();
    }  // the worker finishes its job before it ends
    // The finished task belongs to the queue by now, so it runs although its worker is gone.
    EXPECT_EQ(q.drain(5), 1u);
}

TEST(Worker, AProducerThatThrowsStillFillsItsPlace) {
    Lines log;
    MainThreadQueue q(&log);
    {
        Worker worker;
        // The worker has no logger of its own: the exception travels to the drain, which counts
        // the place as one task run and reports it through the queue's logger.
        worker.produce(q, 0, []() -> MainThreadQueue::Task { throw std::runtime_error("no creative"); });
    }
    EXPECT_EQ(q.drain(0), 1u);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a service completion stopped: no creative"}));
}

// ------------------------------------------------------------------ the local ads service

struct AdsFixture : ::testing::Test {
    // Seconds, moved only by advance(). The service reads it through a lambda, so it sees each
    // change.
    double now = 0;
    ScreenSize screen{1080, 1920};
    MainThreadQueue queue;
    RecordingPresenters presenter;
    // Declared last, so it is built after the queue and presenter it is given and destroyed before
    // them.
    LocalAdsService ads{queue, [this] { return now; }, [this] { return screen; }, &presenter};

    // The clock moves before the drain, so work due exactly at the new time runs. advance(0)
    // delivers what is already due without passing time. There is one drain per call, so anything
    // a task posts needs another advance.
    void advance(double seconds) {
        now += seconds;
        queue.drain(now);
    }

    struct Load {
        int calls = 0;
        std::shared_ptr<InterstitialAd> advert;
        std::optional<AdError> error;
    };
    // The completion shares ownership of the result, so a late call still writes to live memory.
    // The result also keeps the advert alive until a test resets it.
    std::shared_ptr<Load> load() {
        auto result = std::make_shared<Load>();
        ads.loadInterstitial("unit", AdRequest{}, [result](std::shared_ptr<InterstitialAd> a, std::optional<AdError> e) {
            ++result->calls;
            result->advert = std::move(a);
            result->error = std::move(e);
        });
        return result;
    }
    // Attaches handlers that record the advert's events.
    std::shared_ptr<std::vector<std::string>> record(InterstitialAd& ad) {
        // Shared with the handlers, which may still be called after the test has let go of the
        // list.
        auto events = std::make_shared<std::vector<std::string>>();
        ad.events.opened = [events] { events->push_back("opened"); };
        ad.events.closed = [events] { events->push_back("closed"); };
        ad.events.failedToOpen = [events](const AdError& e) { events->push_back("failed: " + e.message); };
        return events;
    }
};

TEST_F(AdsFixture, ALoadCompletesOnceAfterTheLatencyWithAnAdvertOrAnError) {
    struct Case {
        AdOutcome outcome;
        double latency;
        bool advert;
        std::string error;
    };
    // FailShow expects an advert, because that outcome only bites when the advert is shown.
    const std::vector<Case> cases = {
        {AdOutcome::Ok, 0.3, true, ""},
        {AdOutcome::FailShow, 0.3, true, ""},
        {AdOutcome::Slow, LocalAdsSettings::kSlowLatency, true, ""},
        {AdOutcome::NoFill, 0.3, false, ad_errors::kNoFill},
        {AdOutcome::FailLoad, 0.3, false, ad_errors::kNetwork},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(adOutcomeName(c.outcome)));
        ads.settings().outcome = c.outcome;
        auto result = load();
        queue.drain(now);
        EXPECT_EQ(result->calls, 0) << "never inside the call's own frame";
        // Stops 0.01 short, then covers the rest: 0.29 and then 0.30 for the usual latency. Such
        // sums can land a hair under the due time, which the drain allows for.
        advance(c.latency - 0.01);
        EXPECT_EQ(result->calls, 0);
        advance(0.01);
        EXPECT_EQ(result->calls, 1);
        EXPECT_EQ(static_cast<bool>(result->advert), c.advert);
        EXPECT_EQ(result->error ? result->error->message : "", c.error);
        // Time enough for a second completion to come out, if one had been queued.
        advance(10);
        EXPECT_EQ(result->calls, 1);
    }
    // One per case: loads that ended in an error count too.
    EXPECT_EQ(ads.interstitialLoads(), 5);
}

TEST_F(AdsFixture, AShownAdvertOpensAndClosesThroughTheQueue) {
    auto result = load();
    advance(0.3);
    InterstitialAd& ad = *result->advert;
    auto events = record(ad);
    EXPECT_TRUE(ad.canShow());
    ad.show();
    EXPECT_EQ(presenter.adverts.size(), 1u) << "on screen at once";
    EXPECT_TRUE(ads.advertOnScreen());
    EXPECT_FALSE(ad.canShow());
    EXPECT_TRUE(events->empty()) << "events come at the drain";
    advance(0);
    EXPECT_EQ(*events, (std::vector<std::string>{"opened"}));
    // Mirrors show(): the cover goes at once and only the closed event waits for a drain.
    presenter.closeAdvert();
    EXPECT_TRUE(presenter.adverts.empty());
    EXPECT_FALSE(ads.advertOnScreen());
    advance(0);
    EXPECT_EQ(*events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(AdsFixture, AdvertsThatCannotShowFailToOpen) {
    struct Case {
        std::string name;
        AdOutcome outcome;
        // Brings a loaded advert into the state under test, before the recorder is attached.
        std::function<void(InterstitialAd&, AdsFixture&)> before;
        std::string event;
    };
    // Expiry needs no extra margin: advancing by exactly that setting after the advert's arrival
    // is enough.
    const std::vector<Case> cases = {
        {"fails to show", AdOutcome::FailShow, [](InterstitialAd&, AdsFixture&) {}, ad_errors::kShowFailed},
        {"shown already", AdOutcome::Ok,
         [](InterstitialAd& ad, AdsFixture& f) {
             ad.show();
             f.presenter.closeAdvert();
             // Hands over the first showing's opened and closed events while nothing records them;
             // left in the queue, they could mix with the single failure expected below.
             f.advance(0);
         },
         ad_errors::kAlreadyShown},
        {"expired", AdOutcome::Ok, [](InterstitialAd&, AdsFixture& f) { f.advance(f.ads.settings().expiry); },
         ad_errors::kExpired},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads.settings().outcome = c.outcome;
        auto result = load();
        advance(0.3);
        InterstitialAd& ad = *result->advert;
        c.before(ad, *this);
        auto events = record(ad);
        if (c.outcome == AdOutcome::FailShow) {
            EXPECT_TRUE(ad.canShow()) << "it loaded well";
        }
        // A show that cannot happen neither throws nor returns an error; it reports through
        // failedToOpen at the next drain.
        ad.show();
        EXPECT_FALSE(ad.canShow());
        advance(0);
        EXPECT_EQ(*events, (std::vector<std::string>{"failed: " + c.event}));
        EXPECT_TRUE(presenter.adverts.empty());
    }
}

TEST_F(AdsFixture, AReleasedAdvertLeavesTheScreenAndSendsNothingMore) {
    auto result = load();
    advance(0.3);
    InterstitialAd& ad = *result->advert;
    auto events = record(ad);
    ad.show();
    ad.release();  // before the opened event has been handed over
    EXPECT_TRUE(presenter.adverts.empty());
    EXPECT_FALSE(ad.canShow());
    // show() had already queued the opened event, so this drain would deliver it if release() had
    // not silenced the advert.
    advance(0);
    EXPECT_TRUE(events->empty());
}

TEST_F(AdsFixture, AnAdvertDroppedOnScreenLeavesNoCoverBehind) {
    auto result = load();
    advance(0.3);
    result->advert->show();
    // Drops the test's only reference without calling release(); the advert's end has to clear the
    // screen by itself.
    result->advert.reset();
    EXPECT_TRUE(presenter.adverts.empty());
}

TEST_F(AdsFixture, ACompletionForAServiceThatHasGoneDoesNothing) {
    int calls = 0;
    {
        // Shares the fixture's queue, which outlives it, so its load is still queued when the
        // service is destroyed.
        LocalAdsService gone{queue, [this] { return now; }, [this] { return screen; }, &presenter};
        gone.loadInterstitial("unit", AdRequest{}, [&](auto, auto) { ++calls; });
    }
    // Goes past the 0.3 latency, so the completion's time does come; it must then neither touch
    // the dead service nor call back.
    advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsFixture, InitialiseReportsTheAdaptersAtTheNextDrain) {
    ads.settings().adapters = {{"a", AdapterState::Ready}, {"b", AdapterState::NotReady}};
    std::optional<InitializationStatus> status;
    ads.initialize([&](const InitializationStatus& s) { status = s; });
    // The flag is set within the call, ahead of the status callback, so the two are not the same
    // signal.
    EXPECT_TRUE(ads.initialized());
    EXPECT_FALSE(status);
    advance(0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->adapters, ads.settings().adapters);
}

TEST_F(AdsFixture, TheAdaptiveSizeSpansTheScreenInEitherOrientation) {
    struct Case {
        ScreenSize screen;
        int width;
        AdSize size;
    };
    // The heights fit 50/320 of the width: 1080 gives 168.75, rounded to 169. 1920 would give 300,
    // but 15 % of 1080 caps it at 162. The negative width -7 gives an empty size and is not read
    // as full width.
    const std::vector<Case> cases = {
        {{1080, 1920}, kFullWidth, {1080, 169}},
        {{1920, 1080}, kFullWidth, {1920, 162}},  // landscape: held to 15 % of the height
        {{1080, 1920}, 320, {320, 50}},
        {{1080, 1920}, -7, {0, 0}},
    };
    for (auto& c : cases) {
        // The service asks for the screen through its lambda, so a rotation needs no new service.
        screen = c.screen;
        const AdSize got = ads.anchoredAdaptiveSize(c.width);
        EXPECT_EQ(got.width, c.size.width) << c.screen.width << "x" << c.screen.height << " at " << c.width;
        EXPECT_EQ(got.height, c.size.height) << c.screen.width << "x" << c.screen.height << " at " << c.width;
    }
}

TEST_F(AdsFixture, ABannerShowsItselfWhenFilledAndGoesWithItsRelease) {
    auto banner = ads.createBanner("unit", {1080, 169}, AdPosition::Bottom);
    // A banner counts as live from its creation, before it has loaded or drawn anything, until its
    // release.
    EXPECT_EQ(ads.liveBanners(), 1);
    banner->load(AdRequest{});
    advance(0.29);
    EXPECT_TRUE(presenter.banners.empty()) << "empty until the advert arrives";
    advance(0.01);
    ASSERT_NE(presenter.bannerAt(AdPosition::Bottom), nullptr);
    EXPECT_EQ(presenter.bannerAt(AdPosition::Bottom)->size, (AdSize{1080, 169}));
    EXPECT_TRUE(ads.bannerDrawn(AdPosition::Bottom));
    banner->hide();
    EXPECT_TRUE(presenter.banners.empty());
    // Hiding keeps the advert, so showing again needs neither a new load nor a drain.
    banner->show();
    EXPECT_FALSE(presenter.banners.empty());
    banner->release();
    EXPECT_TRUE(presenter.banners.empty());
    EXPECT_EQ(ads.liveBanners(), 0);
    banner->show();
    EXPECT_TRUE(presenter.banners.empty()) << "a released banner stays gone";
}

TEST_F(AdsFixture, ABannerWhoseLoadFailsStaysEmpty) {
    for (AdOutcome outcome : {AdOutcome::NoFill, AdOutcome::FailLoad}) {
        ads.settings().outcome = outcome;
        auto banner = ads.createBanner("unit", {1080, 169}, AdPosition::Top);
        banner->load(AdRequest{});
        // Far beyond the latency, so an empty screen means the load failed and not that it is
        // still pending.
        advance(10);
        EXPECT_EQ(presenter.bannerDraws, 0) << adOutcomeName(outcome);
        banner->release();
    }
}

TEST_F(AdsFixture, ABannerReleasedBeforeItsAdvertArrivesIsNeverDrawn) {
    auto banner = ads.createBanner("unit", {1080, 169}, AdPosition::Top);
    banner->load(AdRequest{});
    banner->release();
    advance(1);
    // Checks the draw count, as an empty screen alone would not rule out a banner drawn and then
    // removed.
    EXPECT_EQ(presenter.bannerDraws, 0);
}

TEST(AdOutcome, NamesReadBack) {
    for (AdOutcome o : {AdOutcome::Ok, AdOutcome::NoFill, AdOutcome::FailLoad, AdOutcome::FailShow, AdOutcome::Slow}) {
        AdOutcome back = AdOutcome::Ok;
        // The result has to be asserted as well: back starts as Ok, so for Ok the comparison alone
        // would pass even if parsing failed.
        ASSERT_TRUE(parseAdOutcome(adOutcomeName(o), back));
        EXPECT_EQ(back, o);
    }
    AdOutcome out = AdOutcome::Ok;
    EXPECT_FALSE(parseAdOutcome("fail", out));
}

// ------------------------------------------------------------------ the local consent service

struct ConsentFixture : ::testing::Test {
    // Stays at 0 throughout the consent tests: each step there needs another drain, not more time.
    double now = 0;
    MainThreadQueue queue;
    RecordingPresenters presenter;
    MemoryPreferenceStore prefs;

    std::unique_ptr<LocalConsentService> service(LocalConsentSettings settings) {
        return std::make_unique<LocalConsentService>(queue, [this] { return now; }, &prefs, &presenter, settings);
    }
    void drain() { queue.drain(now); }

    // Runs update, then the form; returns each completion's error text ("" for none, "-" for no call yet).
    struct Flow {
        std::string update = "-", form = "-";
        int formCalls = 0;
    };
    // The form is requested from inside the update's completion, so its own work waits for a
    // second drain. A failed update returns early and leaves form at "-". The service is captured
    // by reference and must outlive those drains.
    std::shared_ptr<Flow> run(LocalConsentService& consent) {
        auto flow = std::make_shared<Flow>();
        consent.update({}, [flow, &consent](std::optional<FormError> e) {
            flow->update = e ? e->message : "";
            if (e) return;
            consent.loadAndShowConsentFormIfRequired([flow](std::optional<FormError> fe) {
                flow->form = fe ? fe->message : "";
                ++flow->formCalls;
            });
        });
        return flow;
    }
};

TEST_F(ConsentFixture, TheFormShowsOnlyWhenTheStoredStateNeedsIt) {
    struct Case {
        std::string name;
        LocalConsentSettings settings;
        // 0 is no answer, 1 consented, 2 declined.
        int stored;                   // consent.answer before the run
        std::optional<bool> answer;   // the player's, if a form is shown
        bool formShown;
        std::string updateError, formError;
        bool canRequestAds;
        int storedAfter;
    };
    // The settings read: required, update fails, form fails. A stored answer of either kind
    // suppresses the form, but only 1 permits ads: "declined before" ends without an error and
    // still with no ads.
    const std::vector<Case> cases = {
        {"not required", {false, false, false}, 0, std::nullopt, false, "", "", true, 0},
        {"required, consents", {true, false, false}, 0, true, true, "", "", true, 1},
        {"required, declines", {true, false, false}, 0, false, true, "", "", false, 2},
        {"required, consented before", {true, false, false}, 1, std::nullopt, false, "", "", true, 1},
        {"required, declined before", {true, false, false}, 2, std::nullopt, false, "", "", false, 2},
        {"update fails", {true, true, false}, 0, std::nullopt, false, consent_errors::kUpdate, "-", false, 0},
        {"form fails", {true, false, true}, 0, std::nullopt, false, "", consent_errors::kForm, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the store in place, so no case sees the answer of the one before.
        prefs = {};
        if (c.stored) prefs.setInt(LocalConsentService::kAnswerKey, c.stored);
        auto consent = service(c.settings);
        auto flow = run(*consent);
        drain();  // the update
        drain();  // the form's load
        EXPECT_EQ(static_cast<bool>(presenter.form), c.formShown);
        EXPECT_EQ(consent->formShown(), c.formShown);
        if (c.answer) {
            EXPECT_EQ(flow->form, "-") << "the completion waits for the answer";
            // The form leaves the screen at once; its completion arrives with the drain that
            // follows.
            presenter.answerForm(*c.answer);
            EXPECT_FALSE(presenter.form);
            drain();
        }
        EXPECT_EQ(flow->update, c.updateError);
        EXPECT_EQ(flow->form, c.formError);
        EXPECT_EQ(flow->formCalls, c.formError == "-" ? 0 : 1);
        EXPECT_EQ(consent->canRequestAds(), c.canRequestAds);
        EXPECT_EQ(prefs.getInt(LocalConsentService::kAnswerKey), c.storedAfter);
    }
}

TEST_F(ConsentFixture, TheFormNeedsAnUpdateFirst) {
    auto consent = service({true, false, false});
    std::string error = "-";
    // Even this refusal comes through the callback at a drain, so a caller handles it like other
    // errors.
    consent->loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e ? e->message : ""; });
    drain();
    EXPECT_EQ(error, consent_errors::kNotUpdated);
    EXPECT_FALSE(consent->canRequestAds());
}

TEST_F(ConsentFixture, TwoRequestsWhileTheFormIsUpShareOneFormAndOneAnswer) {
    auto consent = service({true, false, false});
    consent->update({}, [](auto) {});
    drain();
    int calls = 0;
    consent->loadAndShowConsentFormIfRequired([&](auto) { ++calls; });
    consent->loadAndShowConsentFormIfRequired([&](auto) { ++calls; });
    drain();
    presenter.answerForm(true);
    presenter.answerForm(true);  // a second tap on a form that is gone
    drain();
    // One drain more than needed, so that a further completion caused by the second answer would
    // show up in the count.
    drain();
    EXPECT_EQ(calls, 2);
}

TEST(ConsentSetting, CommandLineWords) {
    // One object goes through all the words, so "not-required" has to clear what "required" and
    // "error" set before it.
    LocalConsentSettings s;
    EXPECT_TRUE(parseConsentSetting("required", s));
    EXPECT_TRUE(s.required);
    EXPECT_TRUE(parseConsentSetting("error", s));
    EXPECT_TRUE(s.updateFails);
    EXPECT_TRUE(parseConsentSetting("not-required", s));
    EXPECT_FALSE(s.required);
    EXPECT_FALSE(s.updateFails);
    EXPECT_FALSE(parseConsentSetting("maybe", s));
}

}  // namespace
}  // namespace vorn::platform
