#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::game {

// The solver's hint table (content/solve/hints.json, docs/hints.md): the steps of a shortest
// way out in order, each with the progress flags that mark it done and its nudge and answer
// by language, and for sets of flags the next step of a shortest way from there.
class HintTable {
public:
    struct Hint {
        std::string nudge;
        std::string answer;
    };
    struct Step {
        std::string id;
        // All set: the step is done. None: the game cannot see it done (docs/hints.md).
        std::vector<int> flags;
        std::map<std::string, Hint, std::less<>> hints;  // by language: en, ja, ko, zh-Hant
    };

    // Reads a table; false, with where and what is wrong, when the text is not one. A table
    // that fails to read holds no step.
    bool read(const std::string& json, std::string& problem);

    // The step to hint at while exactly these flags are set: the table's next step for them,
    // or else the first step of the order that is not done; null once every step is done.
    const Step* stepFor(const std::vector<bool>& flags) const;

    // The step's hint in a device language ("ja-JP" is Japanese); English for any other.
    static const Hint& hintIn(const Step& step, std::string_view language);

    const std::vector<Step>& steps() const { return _steps; }

    // The key of a set of flags in the table's "next": the set flags ascending, comma-separated.
    static std::string flagsKey(const std::vector<bool>& flags);

private:
    bool isDone(std::size_t index, const std::vector<bool>& flags) const;

    std::vector<Step> _steps;  // in the order of the way out
    std::map<std::string, std::size_t, std::less<>> _byId;
    std::map<std::string, std::size_t, std::less<>> _next;
};

}  // namespace vorn::game
