/*
 * Checks what a script line claims after `expect` against the running game. The table at the end
 * maps the first word to a handler, which gets that word as w[0] and its arguments after it. A
 * handler reads the wanted value, fetches the actual one through ScriptContext and hands both, as
 * text, to check(). A word that does not read or a lookup that finds nothing throws instead, which
 * ends the script. Among these handlers only `sounds` moves a mark in c.seen, so that the next one
 * starts where it ended.
 */
#include "ScriptExpectations.h"

#include <cmath>

#include "ScriptContext.h"
#include "ScriptServiceExpectations.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"

namespace vorn::frontends {

namespace {

using nlohmann::json;

// Absolute tolerance, both ends included, because the engine's floats rarely equal the decimal
// written in the script: 0.1f widened to double is not 0.1. Wanting 0.5, a value of 0.495 passes
// and 0.52 fails; a NaN compares false and so never passes.
bool near(double got, double want) { return std::abs(got - want) <= 0.01; }

void flag(ScriptContext& c, Words w) {
    const long long n = intArg(w[1], "the flag number");
    const bool want = bitArg(w[2]);
    const bool got = c.flagValue(w[0] == "flag" ? c.names().flagStore : c.names().adFlagStore, n);
    c.check(got == want, w[0] + " " + w[1] + " " + bitText(want), bitText(got));
}

void flags(ScriptContext& c, Words w) {
    // Splits at the first dash, so `10-12` gives a = 10 and b = 12; `7-7` is allowed and tests one
    // flag.
    const auto dash = w[1].find('-');
    if (dash == std::string::npos) throw Malformed{"expected a range A-B, got " + inQuotes(w[1])};
    const long long a = intArg(w[1].substr(0, dash), "the first flag"), b = intArg(w[1].substr(dash + 1), "the last flag");
    if (a > b) throw Malformed{"expected A not above B in " + inQuotes(w[1])};
    const bool want = bitArg(w[2]);
    // Every mismatch is gathered before the single check, so a range counts as one expectation.
    // For `flags 3-6 1` with 4 and 6 clear, wrong becomes "4 6" and the report says flags 4 6 at
    // 0.
    std::string wrong;
    for (long long n = a; n <= b; ++n)
        if (c.flagValue(c.names().flagStore, n) != want) wrong += (wrong.empty() ? "" : " ") + std::to_string(n);
    c.check(wrong.empty(), "flags " + w[1] + " all " + bitText(want), "flags " + wrong + " at " + bitText(!want));
}

void scene(ScriptContext& c, Words w) {
    const engine::Scene* s = c.engine().currentScene();
    const std::string got = s ? s->name() : "(none)";
    c.check(got == w[1], "scene " + w[1], got);
}

void pos(ScriptContext& c, Words w) {
    const engine::Vec3 p = c.object(w[1]).localPosition();
    const double x = numberArg(w[2], "X"), y = numberArg(w[3], "Y"), z = numberArg(w[4], "Z");
    c.check(near(p.x, x) && near(p.y, y) && near(p.z, z), "position (" + w[2] + ", " + w[3] + ", " + w[4] + ") of " + w[1],
            "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ", " + formatNumber(p.z) + ")");
}

void active(ScriptContext& c, Words w) {
    const bool want = bitArg(w[2]), got = c.object(w[1]).activeSelf();
    c.check(got == want, w[1] + " active " + bitText(want), bitText(got));
}

// The answer comes from the Image component, and an object without one stops the script rather
// than counting as not drawn.
void drawn(ScriptContext& c, Words w) {
    const bool want = bitArg(w[2]);
    const bool got = c.part<engine::Image>(c.object(w[1]), w[1], "image").enabled();
    c.check(got == want, w[1] + " drawn " + bitText(want), bitText(got));
}

void picture(ScriptContext& c, Words w) {
    const std::string got = c.part<engine::Image>(c.object(w[1]), w[1], "image").picture;
    c.check(got == w[2], "picture " + w[2] + " on " + w[1], got.empty() ? "(none)" : got);
}

void text(ScriptContext& c, Words w) {
    const std::string got = c.part<engine::Text>(c.object(w[1]), w[1], "text label").text;
    c.check(got == w[2], "text " + inQuotes(w[2]) + " on " + w[1], inQuotes(got));
}

void fontSize(ScriptContext& c, Words w) {
    const long long want = intArg(w[2], "the font size");
    const int got = c.part<engine::Text>(c.object(w[1]), w[1], "text label").fontSize;
    c.check(got == want, "font size " + w[2] + " on " + w[1], std::to_string(got));
}

void value(ScriptContext& c, Words w) {
    const double want = numberArg(w[2], "the value");
    const float got = c.part<engine::Slider>(c.object(w[1]), w[1], "slider").value();
    c.check(near(got, want), "value " + w[2] + " of " + w[1], formatNumber(got));
}

void alpha(ScriptContext& c, Words w) {
    const double want = numberArg(w[2], "the alpha");
    const float got = c.part<engine::UiGroup>(c.object(w[1]), w[1], "UI group").alpha;
    c.check(near(got, want), "alpha " + w[2] + " of " + w[1], formatNumber(got));
}

void playing(ScriptContext& c, Words w) {
    const bool want = bitArg(w[2]);
    const bool got = c.part<engine::SoundSource>(c.object(w[1]), w[1], "sound source").isPlaying();
    c.check(got == want, w[1] + " playing " + bitText(want), bitText(got));
}

void volume(ScriptContext& c, Words w) {
    const double want = numberArg(w[2], "the volume");
    const float got = c.part<engine::SoundSource>(c.object(w[1]), w[1], "sound source").volume();
    c.check(near(got, want), "volume " + w[2] + " of " + w[1], formatNumber(got));
}

// The sound-effect player's clip table, read when a number first needs it.
class ClipTable {
public:
    explicit ClipTable(ScriptContext& c) : _context(c) {}
    const std::vector<std::string>& clips() {
        // Emptiness doubles as the mark for not yet read. Expectations that use only clip names,
        // or no clip at all, never get here and so do not need the sound-effect component to
        // exist.
        if (_clips.empty()) {
            const GameClassNames& names = _context.names();
            json clips = _context.fieldValue(_context.component(names.soundEffects), names.clipField);
            // An entry that is not a string still takes a slot, as an empty name; dropping it
            // would shift the number of every clip after it.
            for (auto& clip : clips) _clips.push_back(clip.is_string() ? clip.get<std::string>() : std::string());
        }
        return _clips;
    }
    // "N (name)" for a clip of a table that has been read, else the clip's name.
    std::string describe(const std::vector<std::string>& played) const {
        std::string s;
        for (auto& clip : played) {
            std::string label = clip;
            // The first match wins, so a name listed at 0 and 2 is shown as 0. While the table is
            // unread this loop finds nothing and the bare name stays.
            for (std::size_t k = 0; k < _clips.size(); ++k)
                if (_clips[k] == clip) {
                    label = std::to_string(k) + " (" + clip + ")";
                    break;
                }
            s += (s.empty() ? "" : ", ") + label;
        }
        return s.empty() ? std::string("none") : s;
    }

private:
    ScriptContext& _context;
    std::vector<std::string> _clips;
};

// Compares the clips played since the previous `expect sounds` with the listed ones, in order and
// including repeats; with no words it demands silence since then.
void sounds(ScriptContext& c, Words w) {
    c.engine();
    auto& played = c.app().audio().onceClips;
    // If three clips are recorded and seen.sounds is 2, fresh holds just the third. The min keeps
    // the start within the record should it be shorter than the mark.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(std::min(c.seen.sounds, played.size())), played.end());
    // Moved before the words are read or compared, so a failed expectation uses up its sounds too
    // and does not spoil the next one.
    c.seen.sounds = played.size();
    ClipTable table(c);
    std::vector<std::string> want;
    for (const std::string& word : w.subspan(1)) {
        long long n = 0;
        if (!parseInt(word, n)) {
            want.push_back(word);
            continue;
        }
        auto& clips = table.clips();
        if (n < 0 || static_cast<std::size_t>(n) >= clips.size())
            throw Stopped{"sound effect " + word + " is outside the clip table (" + std::to_string(clips.size()) + " clips)"};
        want.push_back(clips[static_cast<std::size_t>(n)]);
    }
    c.check(fresh == want, "sounds " + table.describe(want), table.describe(fresh));
}

bool logged(ScriptContext& c, const std::string& text, const engine::LogLevel* level) {
    c.engine();
    for (auto& l : c.app().log().lines)
        if (l.text == text && (!level || l.level == *level)) return true;
    return false;
}

// Words the hint for a missing line: the nearest text if nearestNames offers one, otherwise the
// last line logged. The level of the quoted line is not told.
std::string closestLog(ScriptContext& c, const std::string& text) {
    auto& lines = c.app().log().lines;
    if (lines.empty()) return "no log lines";
    std::vector<std::string> texts;
    for (auto& l : lines) texts.push_back(l.text);
    auto nearest = engine::nearestNames(text, texts, 1);
    return nearest.empty() ? "no such line (last: " + inQuotes(lines.back().text) + ")" : "only " + inQuotes(nearest.front());
}

void log(ScriptContext& c, Words w) {
    engine::LogLevel level = engine::LogLevel::Info;
    if (w[1] == "info") level = engine::LogLevel::Info;
    else if (w[1] == "warning") level = engine::LogLevel::Warning;
    else if (w[1] == "error") level = engine::LogLevel::Error;
    else throw Malformed{"expected info, warning or error, got " + inQuotes(w[1])};
    const bool found = logged(c, w[2], &level);
    c.check(found, w[1] + " line " + inQuotes(w[2]), closestLog(c, w[2]));
}

// Looks at every level and at the whole log, so a line written long before this one still fails
// it.
void nolog(ScriptContext& c, Words w) { c.check(!logged(c, w[1], nullptr), "no line " + inQuotes(w[1]), "it was logged"); }

void pref(ScriptContext& c, Words w) {
    const long long want = intArg(w[2], "the value");
    const int got = c.app().prefs().getInt(w[1]);
    c.check(got == want, "pref " + w[1] + " = " + w[2], std::to_string(got));
}

}  // namespace

// Built once, on first use, by the lambda. A row gives the fewest and most words after the verb,
// and handlers index w without checking its size, so the lower count has to cover the highest word
// the handler reads: `flag` needs 2 because it reads w[2].
const CommandTable& expectationCommands() {
    static const CommandTable table = [] {
        std::vector<Command> rows = {
            {"flag", "expect flag N 0|1", 2, 2, flag},
            {"flags", "expect flags A-B 0|1", 2, 2, flags},
            {"adflag", "expect adflag N 0|1", 2, 2, flag},
            {"scene", "expect scene NAME", 1, 1, scene},
            {"pos", "expect pos OBJ X Y Z", 4, 4, pos},
            {"active", "expect active OBJ 0|1", 2, 2, active},
            {"drawn", "expect drawn OBJ 0|1", 2, 2, drawn},
            {"picture", "expect picture OBJ NAME", 2, 2, picture},
            {"text", "expect text OBJ \"TEXT\"", 2, 2, text},
            {"fontsize", "expect fontsize OBJ N", 2, 2, fontSize},
            {"value", "expect value OBJ V", 2, 2, value},
            {"alpha", "expect alpha OBJ A", 2, 2, alpha},
            {"playing", "expect playing OBJ 0|1", 2, 2, playing},
            {"volume", "expect volume OBJ V", 2, 2, volume},
            {"sounds", "expect sounds [N ...]", 0, kAnyCount, sounds},
            {"log", "expect log info|warning|error \"TEXT\"", 2, 2, log},
            {"nolog", "expect nolog \"TEXT\"", 1, 1, nolog},
            {"pref", "expect pref KEY N", 2, 2, pref},
        };
        for (Command& row : serviceExpectations()) rows.push_back(std::move(row));
        return CommandTable("cannot expect", "expect WHAT ...", std::move(rows));
    }();
    return table;
}

}  // namespace vorn::frontends
