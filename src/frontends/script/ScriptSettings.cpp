/*
 * Applies `set` lines to the app and the game. Where a word can be refused, that happens before
 * anything is changed, so a refused line leaves the old setting in place. Flags live in a
 * component of the game and are edited there; the rest goes to services and settings reached
 * through the app. `set ads` passes its remaining words to a second table.
 */
#include "ScriptSettings.h"

#include "ScriptContext.h"

#include <limits>

namespace vorn::frontends {

namespace {

using nlohmann::json;

// Names of platform::AdOutcome, as `set ads` takes them.
const std::vector<std::string> kAdOutcomes = {"ok", "no-fill", "fail-load", "fail-show", "slow"};

// Joins the outcomes into "set ads ok|no-fill|fail-load|fail-show|slow", so the usage text follows
// the list.
std::string adOutcomeUsage() {
    std::string usage = "set ads";
    for (std::size_t i = 0; i < kAdOutcomes.size(); ++i) usage += (i == 0 ? " " : "|") + kAdOutcomes[i];
    return usage;
}

// Normalised as a device reports it: zh-TW, zh_hk and zh-Hant are all Traditional Chinese.
void language(ScriptContext& c, Words w) { c.app().device().setLanguage(platform::languageFromLocale(w[1])); }

void platformKind(ScriptContext& c, Words w) {
    platform::Platform kind = platform::Platform::Desktop;
    if (!platform::parsePlatform(w[1], kind)) throw Malformed{"expected android, ios or desktop, got " + inQuotes(w[1])};
    c.app().device().setPlatform(kind);
}

void flag(ScriptContext& c, Words w) {
    const long long n = intArg(w[1], "the flag number");
    const bool v = bitArg(w[2]);
    const GameClassNames& names = c.names();
    engine::Component& store = c.component(w[0] == "flag" ? names.flagStore : names.adFlagStore);
    // fieldValue returns a copy, so the changed table has to be written back as a whole. With 10
    // flags, n from 0 to 9 is accepted; the table does not grow.
    json flags = c.fieldValue(store, names.flagsField);
    if (n < 0 || static_cast<std::size_t>(n) >= flags.size())
        throw Stopped{"flag " + std::to_string(n) + " is outside the table (" + std::to_string(flags.size()) + " flags)"};
    flags[static_cast<std::size_t>(n)] = v;
    c.setFieldValue(store, names.flagsField, flags);
}

void pref(ScriptContext& c, Words w) {
    // A preference holds an int: a value beyond it would be stored as some other number.
    const long long v = intArg(w[2], "the value");
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Malformed{"expected the value from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                        std::to_string(std::numeric_limits<int>::max()) + ", got " + inQuotes(w[2])};
    c.app().prefs().setInt(w[1], static_cast<int>(v));
    c.app().commit();
}

void consent(ScriptContext& c, Words w) {
    // A trial parse into a throwaway object: a bad word throws here, before configureConsent is
    // called. The lambda then parses the same accepted word into the real settings.
    platform::LocalConsentSettings probe;
    if (!platform::parseConsentSetting(w[1], probe))
        throw Malformed{"expected required, not-required or error, got " + inQuotes(w[1])};
    c.app().configureConsent([&](platform::LocalConsentSettings& s) { platform::parseConsentSetting(w[1], s); });
}

void adsLatency(ScriptContext& c, Words w) {
    const double seconds = numberArg(w[1], "the latency");
    if (seconds < 0 || seconds > 3600) throw Malformed{"expected a latency from 0 to 3600 seconds"};
    c.app().configureAds([&](platform::LocalAdsSettings& a) { a.latency = seconds; });
}

void adsAdapter(ScriptContext& c, Words w) {
    if (w[2] != "ready" && w[2] != "not-ready") throw Malformed{"expected ready or not-ready, got " + inQuotes(w[2])};
    const auto state = w[2] == "ready" ? platform::AdapterState::Ready : platform::AdapterState::NotReady;
    // Keyed by the name as written, which is not checked against a list here; a second line for
    // the same adapter replaces its state.
    c.app().configureAds([&](platform::LocalAdsSettings& a) { a.adapters[w[1]] = state; });
}

// Declared ahead because the two need each other: the table has a row for adsOutcome, and
// adsOutcome asks the table for its verbs when it words an error.
const CommandTable& adsSettings();

// Any word but the table's other verbs names an outcome.
void adsOutcome(ScriptContext& c, Words w) {
    platform::AdOutcome outcome = platform::AdOutcome::Ok;
    if (!platform::parseAdOutcome(w[0], outcome)) {
        std::vector<std::string> words = kAdOutcomes;
        for (auto& v : adsSettings().verbs()) words.push_back(v);
        throw Malformed{"expected " + listInWords(words) + ", got " + inQuotes(w[0])};
    }
    c.app().configureAds([&](platform::LocalAdsSettings& a) { a.outcome = outcome; });
}

// set ads OUTCOME | set ads latency SECONDS | set ads adapter NAME ready|not-ready
const CommandTable& adsSettings() {
    // The row with the empty verb catches the outcomes, which are themselves the first word;
    // adsOutcome therefore parses w[0], while the other two handlers read from w[1] on.
    static const CommandTable table("cannot set ads", adOutcomeUsage(),
                                    {
                                        {"latency", "set ads latency SECONDS", 1, 1, adsLatency},
                                        {"adapter", "set ads adapter NAME ready|not-ready", 2, 2, adsAdapter},
                                        {"", adOutcomeUsage(), 0, 0, adsOutcome},
                                    });
    return table;
}

void ads(ScriptContext& c, Words w) { adsSettings().run(c, w.subspan(1)); }

}  // namespace

const CommandTable& settingCommands() {
    // The `ads` row allows one to three words: `ok`, `latency 2`, or `adapter NAME ready`. The
    // inner table holds the exact count for each.
    static const CommandTable table("cannot set", "set {verbs} ...",
                                    {
                                        {"language", "set language TAG", 1, 1, language},
                                        {"platform", "set platform android|ios|desktop", 1, 1, platformKind},
                                        {"flag", "set flag N 0|1", 2, 2, flag},
                                        {"adflag", "set adflag N 0|1", 2, 2, flag},
                                        {"pref", "set pref KEY N", 2, 2, pref},
                                        {"ads", adOutcomeUsage(), 1, 3, ads},
                                        {"consent", "set consent required|not-required|error", 1, 1, consent},
                                    });
    return table;
}

}  // namespace vorn::frontends
