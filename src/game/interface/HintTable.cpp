/*
 * Parses the hint table from JSON and then answers which step fits a set of flags. The reading
 * helpers throw a Bad that carries the place in the document, and read turns it, like a parse
 * error, into a message for the caller. Both maps hold positions in _steps, so the order is loaded
 * first and an entry of next can then lead only to a step already there. Lookups try the exact set
 * of flags first and otherwise walk the steps in order.
 */
#include "game/interface/HintTable.h"

#include <nlohmann/json.hpp>

#include "game/DeviceAccess.h"

namespace vorn::game {

namespace {

// readStep refuses a step that lacks one of these, and hintIn relies on the "en" entry being
// there.
constexpr const char* kLanguages[] = {"en", "ja", "ko", "zh-Hant"};

struct Bad {
    std::string what;
};

// The result refers into the object, so the parsed document must outlive it. A missing key is
// reported here because indexing a const json object with an absent key is undefined.
const nlohmann::json& member(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw Bad{where + ": no \"" + key + "\""};
    return *it;
}

std::string text(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) throw Bad{where + ": expected a text"};
    return value.get<std::string>();
}

HintTable::Step readStep(const std::string& id, const nlohmann::json& row, const std::string& where) {
    if (!row.is_object()) throw Bad{where + ": expected an object"};
    HintTable::Step step{id, {}, {}};
    const nlohmann::json& flags = member(row, "flags", where);
    if (!flags.is_array()) throw Bad{where + "/flags: expected an array of flags"};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // The range is checked as long long before the value is narrowed to int: 65535 passes,
        // 65536 is refused.
        if (!flags[i].is_number_integer() || flags[i].get<long long>() < 0 || flags[i].get<long long>() > 65535)
            throw Bad{where + "/flags/" + std::to_string(i) + ": expected a flag number"};
        step.flags.push_back(flags[i].get<int>());
    }
    const nlohmann::json& hint = member(row, "hint", where);
    if (!hint.is_object()) throw Bad{where + "/hint: expected an object of languages"};
    for (const char* language : kLanguages) {
        const std::string at = where + "/hint/" + language;
        const nlohmann::json& pair = member(hint, language, where + "/hint");
        if (!pair.is_array() || pair.size() != 2) throw Bad{at + ": expected [nudge, answer]"};
        step.hints[language] = {text(pair[0], at + "/0"), text(pair[1], at + "/1")};
    }
    return step;
}

}  // namespace

bool HintTable::read(const std::string& json, std::string& problem) {
    _steps.clear();
    _byId.clear();
    _next.clear();
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        if (!root.is_object()) throw Bad{"/: expected an object"};
        const nlohmann::json& order = member(root, "order", "");
        const nlohmann::json& steps = member(root, "steps", "");
        const nlohmann::json& next = member(root, "next", "");
        if (!order.is_array()) throw Bad{"/order: expected an array of steps"};
        if (!steps.is_object()) throw Bad{"/steps: expected an object"};
        if (!next.is_object()) throw Bad{"/next: expected an object"};
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string id = text(order[i], "/order/" + std::to_string(i));
            auto row = steps.find(id);
            if (row == steps.end()) throw Bad{"/order/" + std::to_string(i) + ": no step \"" + id + "\" in /steps"};
            if (_byId.count(id)) throw Bad{"/order/" + std::to_string(i) + ": \"" + id + "\" comes twice"};
            // The position is taken before the push, so the first step gets 0.
            _byId[id] = _steps.size();
            _steps.push_back(readStep(id, *row, "/steps/" + id));
        }
        // Keys are kept as written. Only one in the form flagsKey makes can be found later: "0,2"
        // can match, "2,0" cannot.
        for (auto it = next.begin(); it != next.end(); ++it) {
            const std::string id = text(it.value(), "/next/" + it.key());
            auto step = _byId.find(id);
            if (step == _byId.end()) throw Bad{"/next/" + it.key() + ": \"" + id + "\" is not in /order"};
            _next[it.key()] = step->second;
        }
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("not JSON: ") + e.what();
    } catch (const Bad& bad) {
        problem = bad.what;
    }
    // Success is judged by the message alone, so the caller must pass problem in empty. After a
    // failure, the entries loaded before the bad one are dropped too.
    if (problem.empty()) return true;
    _steps.clear();
    _byId.clear();
    _next.clear();
    return false;
}

// Flags 0 and 2 set out of three give "0,2"; no flag set gives an empty key.
std::string HintTable::flagsKey(const std::vector<bool>& flags) {
    std::string key;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i]) continue;
        if (!key.empty()) key += ',';
        key += std::to_string(i);
    }
    return key;
}

// A step the game cannot see done counts as done once a later step is: the player is past it.
bool HintTable::isDone(std::size_t index, const std::vector<bool>& flags) const {
    const Step& step = _steps[index];
    if (step.flags.empty()) {
        // Only later steps with flags are asked, so the recursion goes one level deep. With A (no
        // flags), B (flag 5) and C (no flags), setting flag 5 makes A and B done, but not C, which
        // has nothing after it.
        for (std::size_t later = index + 1; later < _steps.size(); ++later)
            if (!_steps[later].flags.empty() && isDone(later, flags)) return true;
        return false;
    }
    // A flag number outside the vector counts as not set.
    for (int f : step.flags)
        if (f < 0 || static_cast<std::size_t>(f) >= flags.size() || !flags[static_cast<std::size_t>(f)]) return false;
    return true;
}

const HintTable::Step* HintTable::stepFor(const std::vector<bool>& flags) const {
    auto next = _next.find(flagsKey(flags));
    // An exact match wins without asking isDone. The returned pointer leads into _steps, so it
    // holds only until the next read or the end of the table.
    if (next != _next.end()) return &_steps[next->second];
    for (std::size_t i = 0; i < _steps.size(); ++i)
        if (!isDone(i, flags)) return &_steps[i];
    return nullptr;
}

const HintTable::Hint& HintTable::hintIn(const Step& step, std::string_view language) {
    for (const char* l : kLanguages) {
        if (!isLanguage(language, l)) continue;
        auto it = step.hints.find(l);
        if (it != step.hints.end()) return it->second;
    }
    return step.hints.at("en");
}

}  // namespace vorn::game
