#include "Runner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "frontends/script/ScriptApp.h"
#include "render/SoftwareRenderer.h"
#include "PlayScript.h"
#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "platform/Files.h"
#include "platform/Picture.h"

namespace vorn::frontends {

using engine::Component;
using engine::GameObject;
using nlohmann::json;

namespace {

// A line that cannot be run as written: the script stops there.
struct Malformed {
    std::string message;
};
// A line that is well formed but cannot be carried out (no app, no such object): the script stops.
struct Stopped {
    std::string message;
};

const std::vector<std::string> kCommands = {"start", "tap", "call", "frames", "wait", "pause", "resume", "key",
                                            "set", "expect", "dump", "screenshot"};
const std::vector<std::string> kExpectations = {
    "flag", "flags", "adflag", "scene", "pos", "active", "drawn", "picture", "text", "fontsize", "value", "alpha",
    "playing", "volume", "sounds", "log", "nolog", "pref", "opened", "shared", "quit", "ads", "consent"};

bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size();
}
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}
std::string formatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Screenshots drawn by the software renderer, made when the first one is asked for.
ScreenPainter softwarePainter(const HostOptions& options, engine::Logger& log) {
    auto renderer = std::make_shared<std::unique_ptr<render::SoftwareRenderer>>();
    return [renderer, options, &log](const engine::DisplayList& list, const std::string& language) {
        if (!*renderer)
            *renderer = std::make_unique<render::SoftwareRenderer>(options.width, options.height, options.contentFolder + "/pictures",
                                                                   language, log);
        (*renderer)->setLanguage(language);
        (*renderer)->render(list);
        return (*renderer)->capture();
    };
}

class ScriptRun {
public:
    ScriptRun(const std::string& file, const RunnerOptions& options, std::ostream& out, RunResult& result)
        : _file(file), _options(options), _out(out), _result(result) {}

    void run() {
        std::string text, error;
        if (!platform::readTextFile(_file, text, error)) {
            fail(0, error);
            return;
        }
        std::string data = _options.dataFolder;
        bool temporary = false;
        if (data.empty()) {
            data = platform::makeTemporaryFolder("vorn-play-");
            temporary = true;
            if (data.empty()) {
                fail(0, "cannot make a temporary data folder");
                return;
            }
        }
        {
            ScriptApp app(_options, data, softwarePainter);
            _app = &app;
            std::istringstream lines(text);
            std::string line;
            int number = 0;
            while (std::getline(lines, line)) {
                ++number;
                std::vector<std::string> words;
                std::string splitError;
                try {
                    if (!splitWords(line, words, splitError)) throw Malformed{splitError};
                    if (words.empty() || words[0].starts_with("#")) continue;
                    _line = number;
                    execute(words);
                } catch (const Malformed& m) {
                    fail(number, m.message);
                    break;
                } catch (const Stopped& s) {
                    fail(number, s.message);
                    break;
                }
            }
            _app = nullptr;
        }
        if (temporary) platform::removeTree(data);
    }

private:
    // ------------------------------------------------------------------ reporting
    void fail(int line, const std::string& message) {
        ++_result.failed;
        _out << _file << ":" << line << ": " << message << "\n";
    }
    void check(bool ok, const std::string& expected, const std::string& got) {
        if (ok) {
            ++_result.passed;
        } else {
            fail(_line, "expected " + expected + ", got " + got);
        }
    }

    // ------------------------------------------------------------------ argument helpers
    static void arity(const std::vector<std::string>& w, std::size_t min, std::size_t max, const std::string& usage) {
        if (w.size() < min || w.size() > max) throw Malformed{"expected \"" + usage + "\""};
    }
    static long long intArg(const std::string& s, const std::string& what) {
        long long v = 0;
        if (!parseInt(s, v)) throw Malformed{"expected " + what + " as an integer, got " + inQuotes(s)};
        return v;
    }
    static double numberArg(const std::string& s, const std::string& what) {
        double v = 0;
        if (!parseNumber(s, v)) throw Malformed{"expected " + what + " as a number, got " + inQuotes(s)};
        return v;
    }
    static bool bitArg(const std::string& s) {
        if (s == "0") return false;
        if (s == "1") return true;
        throw Malformed{"expected 0 or 1, got " + inQuotes(s)};
    }

    engine::Engine& engine() {
        if (!_app->started()) throw Stopped{"the app is not running: start it first"};
        return _app->engine();
    }

    // The first object carrying the class, active objects first.
    Component* component(const std::string& className) {
        engine::Engine& e = engine();
        const engine::ClassInfo* cls = e.registry().find(className);
        if (!cls) throw Stopped{"no class named " + inQuotes(className) + engine::nearestHint(className, e.registry().classNames())};
        if (Component* c = e.findFirst(*cls)) return c;
        Component* any = nullptr;
        e.forEachObject([&](GameObject& o) { return (any = o.getComponent(*cls)) != nullptr; });
        if (!any) throw Stopped{"no object carries " + className};
        return any;
    }
    static json fieldValue(Component& c, const std::string& field) {
        const engine::FieldInfo* f = c.classInfo() ? c.classInfo()->findField(field) : nullptr;
        if (!f) throw Stopped{std::string(c.className()) + " has no field " + inQuotes(field)};
        return f->write(c);
    }
    void setFieldValue(Component& c, const std::string& field, const json& value) {
        const engine::FieldInfo* f = c.classInfo()->findField(field);
        if (!f) throw Stopped{std::string(c.className()) + " has no field " + inQuotes(field)};
        std::vector<engine::LoadError> errors;
        engine::FieldContext ctx(_file, c.object().scene(), engine().registry(), errors);
        f->read(c, value, ctx);
        if (!errors.empty()) throw Stopped{errors.front().message};
    }

    GameObject& object(const std::string& spec) {
        engine::Engine& e = engine();
        // CLASS.FIELD or CLASS.FIELD[i]
        const auto dot = spec.find('.');
        if (dot != std::string::npos && e.registry().find(spec.substr(0, dot))) {
            std::string field = spec.substr(dot + 1);
            long long index = -1;
            if (auto open = field.find('['); open != std::string::npos) {
                if (field.back() != ']') throw Malformed{"expected CLASS.FIELD[i], got " + inQuotes(spec)};
                index = intArg(field.substr(open + 1, field.size() - open - 2), "the index");
                field = field.substr(0, open);
            }
            json v = fieldValue(*component(spec.substr(0, dot)), field);
            if (index >= 0) {
                if (!v.is_array() || static_cast<std::size_t>(index) >= v.size())
                    throw Stopped{spec + " is outside the field (" + std::to_string(v.is_array() ? v.size() : 0) + " elements)"};
                v = v[static_cast<std::size_t>(index)];
            }
            if (!v.is_string()) throw Stopped{spec + " refers to no object"};
            GameObject* o = e.findAny(v.get<std::string>());
            if (!o) throw Stopped{spec + " refers to " + inQuotes(v.get<std::string>()) + ", which is gone"};
            return *o;
        }
        if (spec.find('/') != std::string::npos) {
            GameObject* o = e.findAny(spec);
            if (!o) throw Stopped{"no object at path " + inQuotes(spec)};
            return *o;
        }
        std::vector<GameObject*> named;
        e.forEachObject([&](GameObject& o) {
            if (o.name() == spec) named.push_back(&o);
            return false;
        });
        if (named.empty()) throw Stopped{"no object named " + inQuotes(spec)};
        if (named.size() > 1)
            throw Stopped{std::to_string(named.size()) + " objects are named " + inQuotes(spec) + "; name one by its path"};
        return *named.front();
    }
    template <class T>
    T& part(GameObject& o, const std::string& spec, const char* what) {
        T* c = o.getComponent<T>();
        if (!c) throw Stopped{spec + " has no " + what};
        return *c;
    }

    bool flagValue(const std::string& cls, long long n) {
        json flags = fieldValue(*component(cls), "flags");
        if (!flags.is_array() || n < 0 || static_cast<std::size_t>(n) >= flags.size())
            throw Stopped{cls + " flag " + std::to_string(n) + " is outside the table (" +
                          std::to_string(flags.is_array() ? flags.size() : 0) + " flags)"};
        return flags[static_cast<std::size_t>(n)].get<bool>();
    }

    // ------------------------------------------------------------------ commands
    void execute(const std::vector<std::string>& w) {
        const std::string& cmd = w[0];
        if (cmd == "start") {
            arity(w, 1, 2, "start [SCENE]");
            _app->start(w.size() > 1 ? w[1] : _options.firstScene);
            _soundsSeen = 0;
            _openedSeen = 0;
        } else if (cmd == "tap") {
            arity(w, 2, 2, "tap OBJ");
            GameObject& o = object(w[1]);
            if (!o.activeInHierarchy()) throw Stopped{"cannot tap " + w[1] + ": it is hidden"};
            auto box = engine().screenBox(o);
            const engine::ScreenBox screen{0, 0, static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
            if (!box || !box->intersects(screen)) throw Stopped{"cannot tap " + w[1] + ": it is not on screen"};
            engine().tap(box->intersection(screen).centre());
            _app->frame();
        } else if (cmd == "call") {
            arity(w, 2, 3, "call CLASS.OP [ARG]");
            const auto dot = w[1].find('.');
            if (dot == std::string::npos) throw Malformed{"expected CLASS.OP, got " + inQuotes(w[1])};
            Component* c = component(w[1].substr(0, dot));
            const std::string op = w[1].substr(dot + 1);
            const engine::OperationInfo* info = c->classInfo()->findOperation(op);
            if (!info)
                throw Stopped{std::string(c->className()) + " has no operation " + inQuotes(op) +
                              engine::nearestHint(op, c->classInfo()->operationNames())};
            if ((info->arg == engine::ArgKind::None) != (w.size() == 2))
                throw Malformed{w[1] + (w.size() == 2 ? " takes an argument" : " takes no argument")};
            engine().callOperation(*c, op, w.size() > 2 ? w[2] : std::string());
            _app->commit();
        } else if (cmd == "frames") {
            arity(w, 2, 2, "frames N");
            const long long n = intArg(w[1], "the number of frames");
            if (n < 0) throw Malformed{"expected a number of frames of 0 or more"};
            engine();
            for (long long i = 0; i < n; ++i) _app->frame();
        } else if (cmd == "wait") {
            arity(w, 2, 2, "wait SECONDS");
            const double s = numberArg(w[1], "the seconds");
            if (s < 0 || s > 24 * 3600) throw Malformed{"expected seconds from 0 to 86400"};
            engine::Engine& e = engine();
            if (e.time().timeScale <= 0) throw Stopped{"game time is stopped (time scale 0): wait would never end"};
            const double until = e.time().time + s;
            while (!e.time().reached(until)) _app->frame();
        } else if (cmd == "pause" || cmd == "resume") {
            arity(w, 1, 1, cmd);
            engine();
            _app->pause(cmd == "pause");
        } else if (cmd == "key") {
            arity(w, 2, 2, "key back");
            if (w[1] != "back") throw Malformed{"expected \"key back\", got key " + inQuotes(w[1])};
            engine().pressKey(engine::Key::Back);
            _app->frame();
        } else if (cmd == "set") {
            set(w);
        } else if (cmd == "expect") {
            expect(w);
        } else if (cmd == "dump") {
            arity(w, 2, 2, "dump FILE");
            writeText(w[1], dump().dump(2) + "\n");
        } else if (cmd == "screenshot") {
            arity(w, 2, 2, "screenshot FILE");
            engine();
            auto png = platform::encodePng(_app->screen());
            std::string error;
            if (png.empty() || !platform::writeFileAtomic(w[1], png, error))
                throw Stopped{"cannot write the screenshot: " + (error.empty() ? "no picture" : error)};
        } else {
            throw Malformed{"unknown command " + inQuotes(cmd) + engine::nearestHint(cmd, kCommands)};
        }
    }

    void set(const std::vector<std::string>& w) {
        if (w.size() < 2) throw Malformed{"expected \"set language|platform|flag|adflag|pref|ads|consent ...\""};
        const std::string& what = w[1];
        if (what == "language") {
            arity(w, 3, 3, "set language TAG");
            _app->device().languageTag = w[2];
        } else if (what == "platform") {
            arity(w, 3, 3, "set platform android|ios|desktop");
            if (!platform::parsePlatform(w[2], _app->device().platformKind))
                throw Malformed{"expected android, ios or desktop, got " + inQuotes(w[2])};
        } else if (what == "flag" || what == "adflag") {
            arity(w, 4, 4, "set " + what + " N 0|1");
            const long long n = intArg(w[2], "the flag number");
            const bool v = bitArg(w[3]);
            Component& store = *component(what == "flag" ? "vornFlagManager" : "GdManager");
            json flags = fieldValue(store, "flags");
            if (n < 0 || static_cast<std::size_t>(n) >= flags.size())
                throw Stopped{"flag " + std::to_string(n) + " is outside the table (" + std::to_string(flags.size()) + " flags)"};
            flags[static_cast<std::size_t>(n)] = v;
            setFieldValue(store, "flags", flags);
        } else if (what == "pref") {
            arity(w, 4, 4, "set pref KEY N");
            _app->prefs().setInt(w[2], static_cast<int>(intArg(w[3], "the value")));
            _app->commit();
        } else if (what == "ads") {
            setAds(w);
        } else if (what == "consent") {
            arity(w, 3, 3, "set consent required|not-required|error");
            platform::LocalConsentSettings probe;
            if (!platform::parseConsentSetting(w[2], probe))
                throw Malformed{"expected required, not-required or error, got " + inQuotes(w[2])};
            _app->configureConsent([&](platform::LocalConsentSettings& c) { platform::parseConsentSetting(w[2], c); });
        } else {
            throw Malformed{"cannot set " + inQuotes(what) +
                            engine::nearestHint(what, {"language", "platform", "flag", "adflag", "pref", "ads", "consent"})};
        }
    }

    // set ads OUTCOME | set ads latency SECONDS | set ads adapter NAME ready|not-ready
    void setAds(const std::vector<std::string>& w) {
        arity(w, 3, 5, "set ads ok|no-fill|fail-load|fail-show|slow");
        if (w[2] == "latency") {
            arity(w, 4, 4, "set ads latency SECONDS");
            const double seconds = numberArg(w[3], "the latency");
            if (seconds < 0 || seconds > 3600) throw Malformed{"expected a latency from 0 to 3600 seconds"};
            _app->configureAds([&](platform::LocalAdsSettings& a) { a.latency = seconds; });
        } else if (w[2] == "adapter") {
            arity(w, 5, 5, "set ads adapter NAME ready|not-ready");
            if (w[4] != "ready" && w[4] != "not-ready") throw Malformed{"expected ready or not-ready, got " + inQuotes(w[4])};
            const auto state = w[4] == "ready" ? platform::AdapterState::Ready : platform::AdapterState::NotReady;
            _app->configureAds([&](platform::LocalAdsSettings& a) { a.adapters[w[3]] = state; });
        } else {
            arity(w, 3, 3, "set ads ok|no-fill|fail-load|fail-show|slow");
            platform::AdOutcome outcome = platform::AdOutcome::Ok;
            if (!platform::parseAdOutcome(w[2], outcome))
                throw Malformed{"expected ok, no-fill, fail-load, fail-show, slow, latency or adapter, got " + inQuotes(w[2])};
            _app->configureAds([&](platform::LocalAdsSettings& a) { a.outcome = outcome; });
        }
    }

    // expect ads advert|initialized 0|1, expect ads banner top|bottom 0|1, expect ads banners|loads N
    void expectAds(const std::vector<std::string>& w) {
        arity(w, 4, 5, "expect ads advert|banner|banners|loads|initialized ...");
        engine();
        platform::LocalAdsService& ads = _app->ads();
        const std::string& item = w[2];
        auto bit = [](bool b) { return std::string(b ? "1" : "0"); };
        if (item == "advert" || item == "initialized") {
            arity(w, 4, 4, "expect ads " + item + " 0|1");
            const bool want = bitArg(w[3]);
            const bool got = item == "advert" ? ads.advertOnScreen() : ads.initialized();
            check(got == want, "ads " + item + " " + bit(want), bit(got));
        } else if (item == "banner") {
            arity(w, 5, 5, "expect ads banner top|bottom 0|1");
            if (w[3] != "top" && w[3] != "bottom") throw Malformed{"expected top or bottom, got " + inQuotes(w[3])};
            const bool want = bitArg(w[4]);
            const bool got = ads.bannerDrawn(w[3] == "top" ? platform::AdPosition::Top : platform::AdPosition::Bottom);
            check(got == want, "ads banner " + w[3] + " " + bit(want), bit(got));
        } else if (item == "banners" || item == "loads") {
            arity(w, 4, 4, "expect ads " + item + " N");
            const long long want = intArg(w[3], "the number");
            const int got = item == "banners" ? ads.liveBanners() : ads.interstitialLoads();
            check(got == want, "ads " + item + " " + w[3], std::to_string(got));
        } else {
            throw Malformed{"cannot expect ads " + inQuotes(item) +
                            engine::nearestHint(item, {"advert", "banner", "banners", "loads", "initialized"})};
        }
    }

    void expect(const std::vector<std::string>& w) {
        if (w.size() < 2) throw Malformed{"expected \"expect WHAT ...\""};
        const std::string& what = w[1];
        auto bit = [](bool b) { return std::string(b ? "1" : "0"); };
        if (what == "flag" || what == "adflag") {
            arity(w, 4, 4, "expect " + what + " N 0|1");
            const long long n = intArg(w[2], "the flag number");
            const bool want = bitArg(w[3]);
            const bool got = flagValue(what == "flag" ? "vornFlagManager" : "GdManager", n);
            check(got == want, what + " " + w[2] + " " + bit(want), bit(got));
        } else if (what == "flags") {
            arity(w, 4, 4, "expect flags A-B 0|1");
            const auto dash = w[2].find('-');
            if (dash == std::string::npos) throw Malformed{"expected a range A-B, got " + inQuotes(w[2])};
            const long long a = intArg(w[2].substr(0, dash), "the first flag"), b = intArg(w[2].substr(dash + 1), "the last flag");
            if (a > b) throw Malformed{"expected A not above B in " + inQuotes(w[2])};
            const bool want = bitArg(w[3]);
            std::string wrong;
            for (long long n = a; n <= b; ++n)
                if (flagValue("vornFlagManager", n) != want) wrong += (wrong.empty() ? "" : " ") + std::to_string(n);
            check(wrong.empty(), "flags " + w[2] + " all " + bit(want), "flags " + wrong + " at " + bit(!want));
        } else if (what == "scene") {
            arity(w, 3, 3, "expect scene NAME");
            const engine::Scene* s = engine().currentScene();
            const std::string got = s ? s->name() : "(none)";
            check(got == w[2], "scene " + w[2], got);
        } else if (what == "pos") {
            arity(w, 6, 6, "expect pos OBJ X Y Z");
            const engine::Vec3 p = object(w[2]).localPosition();
            const double x = numberArg(w[3], "X"), y = numberArg(w[4], "Y"), z = numberArg(w[5], "Z");
            const bool ok = std::abs(p.x - x) <= 0.01 && std::abs(p.y - y) <= 0.01 && std::abs(p.z - z) <= 0.01;
            check(ok, "position (" + w[3] + ", " + w[4] + ", " + w[5] + ") of " + w[2],
                  "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ", " + formatNumber(p.z) + ")");
        } else if (what == "active") {
            arity(w, 4, 4, "expect active OBJ 0|1");
            const bool want = bitArg(w[3]), got = object(w[2]).activeSelf();
            check(got == want, w[2] + " active " + bit(want), bit(got));
        } else if (what == "drawn") {
            arity(w, 4, 4, "expect drawn OBJ 0|1");
            const bool want = bitArg(w[3]);
            const bool got = part<engine::Image>(object(w[2]), w[2], "image").enabled();
            check(got == want, w[2] + " drawn " + bit(want), bit(got));
        } else if (what == "picture") {
            arity(w, 4, 4, "expect picture OBJ NAME");
            const std::string got = part<engine::Image>(object(w[2]), w[2], "image").picture;
            check(got == w[3], "picture " + w[3] + " on " + w[2], got.empty() ? "(none)" : got);
        } else if (what == "text") {
            arity(w, 4, 4, "expect text OBJ \"TEXT\"");
            const std::string got = part<engine::Text>(object(w[2]), w[2], "text label").text;
            check(got == w[3], "text " + inQuotes(w[3]) + " on " + w[2], inQuotes(got));
        } else if (what == "fontsize") {
            arity(w, 4, 4, "expect fontsize OBJ N");
            const long long want = intArg(w[3], "the font size");
            const int got = part<engine::Text>(object(w[2]), w[2], "text label").fontSize;
            check(got == want, "font size " + w[3] + " on " + w[2], std::to_string(got));
        } else if (what == "value") {
            arity(w, 4, 4, "expect value OBJ V");
            const double want = numberArg(w[3], "the value");
            const float got = part<engine::Slider>(object(w[2]), w[2], "slider").value();
            check(std::abs(got - want) <= 0.01, "value " + w[3] + " of " + w[2], formatNumber(got));
        } else if (what == "alpha") {
            arity(w, 4, 4, "expect alpha OBJ A");
            const double want = numberArg(w[3], "the alpha");
            const float got = part<engine::UiGroup>(object(w[2]), w[2], "UI group").alpha;
            check(std::abs(got - want) <= 0.01, "alpha " + w[3] + " of " + w[2], formatNumber(got));
        } else if (what == "playing") {
            arity(w, 4, 4, "expect playing OBJ 0|1");
            const bool want = bitArg(w[3]);
            const bool got = part<engine::SoundSource>(object(w[2]), w[2], "sound source").isPlaying();
            check(got == want, w[2] + " playing " + bit(want), bit(got));
        } else if (what == "volume") {
            arity(w, 4, 4, "expect volume OBJ V");
            const double want = numberArg(w[3], "the volume");
            const float got = part<engine::SoundSource>(object(w[2]), w[2], "sound source").volume();
            check(std::abs(got - want) <= 0.01, "volume " + w[3] + " of " + w[2], formatNumber(got));
        } else if (what == "sounds") {
            expectSounds(w);
        } else if (what == "log" || what == "nolog") {
            std::string text;
            engine::LogLevel level = engine::LogLevel::Info;
            bool anyLevel = what == "nolog";
            if (what == "log") {
                arity(w, 4, 4, "expect log info|warning|error \"TEXT\"");
                if (w[2] == "info") level = engine::LogLevel::Info;
                else if (w[2] == "warning") level = engine::LogLevel::Warning;
                else if (w[2] == "error") level = engine::LogLevel::Error;
                else throw Malformed{"expected info, warning or error, got " + inQuotes(w[2])};
                text = w[3];
            } else {
                arity(w, 3, 3, "expect nolog \"TEXT\"");
                text = w[2];
            }
            engine();
            bool found = false;
            for (auto& l : _app->log().lines)
                if (l.text == text && (anyLevel || l.level == level)) found = true;
            if (what == "log")
                check(found, w[2] + " line " + inQuotes(text), closestLog(text));
            else
                check(!found, "no line " + inQuotes(text), "it was logged");
        } else if (what == "pref") {
            arity(w, 4, 4, "expect pref KEY N");
            const long long want = intArg(w[3], "the value");
            const int got = _app->prefs().getInt(w[2]);
            check(got == want, "pref " + w[2] + " = " + w[3], std::to_string(got));
        } else if (what == "opened") {
            arity(w, 2, 3, "expect opened [URL]");
            engine();
            auto& opened = _app->device().opened;
            std::vector<std::string> fresh(opened.begin() + static_cast<long>(std::min(_openedSeen, opened.size())), opened.end());
            _openedSeen = opened.size();
            bool ok = !fresh.empty();
            if (w.size() == 3) ok = std::find(fresh.begin(), fresh.end(), w[2]) != fresh.end();
            std::string got;
            for (auto& u : fresh) got += (got.empty() ? "" : " ") + u;
            check(ok, w.size() == 3 ? "opened " + w[2] : "an address opened", got.empty() ? "none" : got);
        } else if (what == "shared") {
            expectShared(w);
        } else if (what == "ads") {
            expectAds(w);
        } else if (what == "consent") {
            arity(w, 4, 4, "expect consent form 0|1");
            if (w[2] != "form") throw Malformed{"expected \"expect consent form 0|1\", got consent " + inQuotes(w[2])};
            const bool want = bitArg(w[3]);
            engine();
            const bool got = _app->consent().formShown();
            check(got == want, "consent form " + bit(want), bit(got));
        } else if (what == "quit") {
            arity(w, 2, 2, "expect quit");
            engine();
            check(_app->device().quitAsked, "the app to ask to quit", "no quit");
        } else {
            throw Malformed{"cannot expect " + inQuotes(what) + engine::nearestHint(what, kExpectations)};
        }
    }

    std::string closestLog(const std::string& text) {
        auto& lines = _app->log().lines;
        if (lines.empty()) return "no log lines";
        std::vector<std::string> texts;
        for (auto& l : lines) texts.push_back(l.text);
        auto near = engine::nearestNames(text, texts, 1);
        return near.empty() ? "no such line (last: " + inQuotes(lines.back().text) + ")" : "only " + inQuotes(near.front());
    }

    void expectSounds(const std::vector<std::string>& w) {
        engine();
        auto& played = _app->audio().onceClips;
        std::vector<std::string> fresh(played.begin() + static_cast<long>(std::min(_soundsSeen, played.size())), played.end());
        _soundsSeen = played.size();
        // Numbers are entries of the sound-effect player's clip table.
        std::vector<std::string> table;
        auto tableFor = [&]() -> const std::vector<std::string>& {
            if (table.empty()) {
                json clips = fieldValue(*component("vornAudioManager"), "clip");
                for (auto& c : clips) table.push_back(c.is_string() ? c.get<std::string>() : std::string());
            }
            return table;
        };
        std::vector<std::string> want;
        for (std::size_t i = 2; i < w.size(); ++i) {
            long long n = 0;
            if (parseInt(w[i], n)) {
                auto& t = tableFor();
                if (n < 0 || static_cast<std::size_t>(n) >= t.size())
                    throw Stopped{"sound effect " + w[i] + " is outside the clip table (" + std::to_string(t.size()) + " clips)"};
                want.push_back(t[static_cast<std::size_t>(n)]);
            } else {
                want.push_back(w[i]);
            }
        }
        auto describe = [&](const std::vector<std::string>& clips) {
            std::string s;
            for (auto& c : clips) {
                std::string label = c;
                if (!table.empty())
                    for (std::size_t k = 0; k < table.size(); ++k)
                        if (table[k] == c) {
                            label = std::to_string(k) + " (" + c + ")";
                            break;
                        }
                s += (s.empty() ? "" : ", ") + label;
            }
            return s.empty() ? std::string("none") : s;
        };
        check(fresh == want, "sounds " + describe(want), describe(fresh));
    }

    void expectShared(const std::vector<std::string>& w) {
        arity(w, 4, 4, "expect shared \"FILE\" \"SUBJECT\"");
        engine();
        auto& shared = _app->share().shared;
        if (shared.empty()) return check(false, "the share sheet with " + inQuotes(w[2]), "no share");
        const auto& last = shared.back();
        const std::filesystem::path path(last.filePath);
        std::string problem;
        if (path.filename().string() != w[2]) problem = "file " + inQuotes(path.filename().string());
        else if (path.parent_path().string() != _app->device().cacheFolder()) problem = "a file outside the cache folder";
        else if (last.subject != w[3]) problem = "subject " + inQuotes(last.subject);
        else {
            std::string bytes, error;
            if (!platform::readTextFile(last.filePath, bytes, error)) problem = "no file: " + error;
            else if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) problem = "a file that is not a PNG";
            else {
                auto be32 = [&](std::size_t at) {
                    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
                };
                const int width = be32(16), height = be32(20);
                if (width != engine().screenWidth() || height != engine().screenHeight())
                    problem = "a PNG of " + std::to_string(width) + "×" + std::to_string(height);
            }
        }
        check(problem.empty(), "the share sheet with " + inQuotes(w[2]) + " and subject " + inQuotes(w[3]), problem);
    }

    json dump() {
        engine::Engine& e = engine();
        json d;
        d["scene"] = e.currentScene() ? json(e.currentScene()->name()) : json(nullptr);
        d["time"] = e.time().time;
        d["frame"] = e.time().frame;
        auto flagsOf = [&](const std::string& cls) -> json {
            const engine::ClassInfo* info = e.registry().find(cls);
            Component* c = info ? e.findFirst(*info) : nullptr;
            return c ? fieldValue(*c, "flags") : json(nullptr);
        };
        d["flags"] = flagsOf("vornFlagManager");
        d["adflags"] = flagsOf("GdManager");
        json objects = json::array();
        e.forEachObject([&](GameObject& o) {
            json j;
            j["path"] = o.path();
            j["active"] = o.activeSelf();
            const engine::Vec3 p = o.localPosition();
            j["position"] = {p.x, p.y, p.z};
            if (o.rotation() != 0) j["rotation"] = o.rotation();
            json comps = json::array();
            for (auto& c : o.components()) {
                if (c->isDestroyed()) continue;
                json cj;
                cj["class"] = std::string(c->className());
                if (!c->enabled()) cj["enabled"] = false;
                if (c->classInfo())
                    for (auto* f : c->classInfo()->allFields()) cj[f->name] = f->write(*c);
                comps.push_back(std::move(cj));
            }
            j["components"] = std::move(comps);
            objects.push_back(std::move(j));
            return false;
        });
        d["objects"] = std::move(objects);
        d["sounds"] = _app->audio().onceClips;
        json log = json::array();
        for (auto& l : _app->log().lines) log.push_back({std::string(engine::logLevelName(l.level)), l.text});
        d["log"] = std::move(log);
        d["prefs"] = _app->prefs().all();
        return d;
    }

    void writeText(const std::string& path, const std::string& text) {
        std::string error;
        if (!platform::writeFileAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()), error))
            throw Stopped{error};
    }

    std::string _file;
    const RunnerOptions& _options;
    std::ostream& _out;
    RunResult& _result;
    ScriptApp* _app = nullptr;
    int _line = 0;
    std::size_t _soundsSeen = 0;
    std::size_t _openedSeen = 0;
};

}  // namespace

RunResult runPlayScripts(const std::vector<std::string>& files, const RunnerOptions& options, std::ostream& out) {
    RunResult result;
    for (auto& f : files) ScriptRun(f, options, out, result).run();
    out << result.passed << " passed, " << result.failed << " failed\n";
    return result;
}

}  // namespace vorn::frontends
