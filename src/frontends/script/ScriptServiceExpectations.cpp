/*
 * Compares what the app has asked of its services with what a script line expects.
 * serviceExpectations() hands the rows to the `expect` table; the `ads` row drops its own word and
 * passes the rest to a second table with its own handlers. The engine must be running before a
 * service is read, a test that the ads handlers leave to ads(). Only `opened` moves a mark in
 * c.seen; the others can be repeated and look at the same records again.
 */
#include "ScriptServiceExpectations.h"

#include <algorithm>
#include <filesystem>

#include "ScriptContext.h"
#include "platform/Files.h"

namespace vorn::frontends {

namespace {

void opened(ScriptContext& c, Words w) {
    c.engine();
    auto& all = c.app().device().opened;
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(c.seen.opened, all.size())), all.end());
    c.seen.opened = all.size();
    // With a URL, one exact match among the new addresses is enough and others may stand beside
    // it; without one, any new address will do. The mark has moved by now, so the next `expect
    // opened` starts after these.
    const bool named = w.size() == 2;
    const bool ok = named ? std::find(fresh.begin(), fresh.end(), w[1]) != fresh.end() : !fresh.empty();
    std::string got;
    for (auto& u : fresh) got += (got.empty() ? "" : " ") + u;
    c.check(ok, named ? "opened " + w[1] : "an address opened", got.empty() ? "none" : got);
}

// What is wrong with a shared screenshot file: "" when it is a PNG of the screen's size.
std::string screenshotProblem(ScriptContext& c, const std::string& file) {
    std::string bytes, error;
    if (!platform::readTextFile(file, bytes, error)) return "no file: " + error;
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, so width sits
    // at byte 16 and height at 20; 24 bytes are needed to read both.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "a file that is not a PNG";
    // PNG numbers are big-endian: bytes 00 00 05 00 give 1280. The casts to unsigned char stop a
    // byte of 0x80 or more from being widened as a negative number.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    const int width = be32(16), height = be32(20);
    if (width != c.engine().screenWidth() || height != c.engine().screenHeight())
        return "a PNG of " + std::to_string(width) + "×" + std::to_string(height);
    return "";
}

void shared(ScriptContext& c, Words w) {
    c.engine();
    auto& all = c.app().share().shared;
    if (all.empty()) return c.check(false, "the share sheet with " + inQuotes(w[1]), "no share");
    // Only the latest share is judged, and the tests below stop at the first problem, so the image
    // is opened only once name, folder and subject agree.
    const auto& last = all.back();
    const std::filesystem::path path(last.filePath);
    std::string problem;
    if (path.filename().string() != w[1]) problem = "file " + inQuotes(path.filename().string());
    else if (path.parent_path().string() != c.app().device().cacheFolder()) problem = "a file outside the cache folder";
    else if (last.subject != w[2]) problem = "subject " + inQuotes(last.subject);
    else problem = screenshotProblem(c, last.filePath);
    c.check(problem.empty(), "the share sheet with " + inQuotes(w[1]) + " and subject " + inQuotes(w[2]), problem);
}

void quit(ScriptContext& c, Words) {
    c.engine();
    c.check(c.app().device().quitRequested(), "the app to ask to quit", "no quit");
}

void adsShown(ScriptContext& c, Words w) {
    const bool want = bitArg(w[1]);
    platform::LocalAdsService& ads = c.app().ads();
    const bool got = w[0] == "advert" ? ads.advertOnScreen() : ads.initialized();
    c.check(got == want, "ads " + w[0] + " " + bitText(want), bitText(got));
}

void adsBanner(ScriptContext& c, Words w) {
    if (w[1] != "top" && w[1] != "bottom") throw Malformed{"expected top or bottom, got " + inQuotes(w[1])};
    const bool want = bitArg(w[2]);
    const bool got = c.app().ads().bannerDrawn(w[1] == "top" ? platform::AdPosition::Top : platform::AdPosition::Bottom);
    c.check(got == want, "ads banner " + w[1] + " " + bitText(want), bitText(got));
}

void adsCount(ScriptContext& c, Words w) {
    const long long want = intArg(w[1], "the number");
    platform::LocalAdsService& ads = c.app().ads();
    const int got = w[0] == "banners" ? ads.liveBanners() : ads.interstitialLoads();
    c.check(got == want, "ads " + w[0] + " " + w[1], std::to_string(got));
}

const CommandTable& adsExpectations() {
    static const CommandTable table("cannot expect ads", "expect ads {verbs} ...",
                                    {
                                        {"advert", "expect ads advert 0|1", 1, 1, adsShown},
                                        {"banner", "expect ads banner top|bottom 0|1", 2, 2, adsBanner},
                                        {"banners", "expect ads banners N", 1, 1, adsCount},
                                        {"loads", "expect ads loads N", 1, 1, adsCount},
                                        {"initialized", "expect ads initialized 0|1", 1, 1, adsShown},
                                    });
    return table;
}

// The app must be running before the word after `ads` is looked at.
void ads(ScriptContext& c, Words w) {
    c.engine();
    adsExpectations().run(c, w.subspan(1));
}

void consent(ScriptContext& c, Words w) {
    // Both words are checked before the engine, so a mistyped line is told as such even when the
    // app has not started.
    if (w[1] != "form") throw Malformed{"expected \"expect consent form 0|1\", got consent " + inQuotes(w[1])};
    const bool want = bitArg(w[2]);
    c.engine();
    const bool got = c.app().consent().formShown();
    c.check(got == want, "consent form " + bitText(want), bitText(got));
}

}  // namespace

// The `ads` row counts the words after `ads`: `advert 1` is two and `banner top 1` three. The
// inner table then has its own counts for each verb.
std::vector<Command> serviceExpectations() {
    return {
        {"opened", "expect opened [URL]", 0, 1, opened},
        {"shared", "expect shared \"FILE\" \"SUBJECT\"", 2, 2, shared},
        {"quit", "expect quit", 0, 0, quit},
        {"ads", adsExpectations().bareUsage(), 2, 3, ads},
        {"consent", "expect consent form 0|1", 2, 2, consent},
    };
}

}  // namespace vorn::frontends
