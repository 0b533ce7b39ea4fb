/*
 * Parses the puzzle chain's JSON into steps, in the order the text lists them, and finds a step
 * again by its id or its lock. Loading is all or nothing: one bad entry also drops the steps read
 * before it. The lookups return pointers into the steps vector, so these last only while that
 * vector is neither changed nor destroyed.
 */
#include "solve/SolveDesign.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace vorn::solve {

const DesignStep* SolveDesign::step(const std::string& id) const {
    for (const DesignStep& s : steps)
        if (s.id == id) return &s;
    return nullptr;
}

// Ask with a nonzero lock: steps that open none carry 0, so 0 would match the first of them.
const DesignStep* SolveDesign::lockStep(int lock) const {
    for (const DesignStep& s : steps)
        if (s.lock == lock) return &s;
    return nullptr;
}

SolveDesign loadSolveDesign(const std::string& path, std::string& error) {
    SolveDesign d;
    std::string text;
    if (!platform::readTextFile(path, text, error)) return d;
    try {
        const auto j = nlohmann::json::parse(text);
        for (const auto& s : j.at("steps")) {
            DesignStep step;
            step.id = s.at("id").get<std::string>();
            step.needs = s.at("needs").get<std::vector<std::string>>();
            step.optional = s.value("optional", false);
            const auto& done = s.at("done");
            // Only the first pair counts: {"flag": 83} gives the kind "flag" and the value 83.
            step.doneKind = done.begin().key();
            step.doneValue = done.begin().value().get<int>();
            step.lock = s.value("lock", 0);
            if (s.contains("clues")) step.clues = s.at("clues").get<std::vector<std::vector<int>>>();
            for (const auto& [lang, texts] : s.at("hint").items()) step.hint[lang] = texts.get<std::vector<std::string>>();
            d.steps.push_back(std::move(step));
        }
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what() + "; remake it with make room";
        d.steps.clear();
    }
    return d;
}

}  // namespace vorn::solve
