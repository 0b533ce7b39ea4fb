#pragma once

#include <map>
#include <string>
#include <vector>

namespace vorn::solve {

// One step of the room's puzzle chain as the design declares it (content/solve/room.json,
// made by tools/genroom from content/room/room.toml).
struct DesignStep {
    std::string id;
    std::vector<std::string> needs;
    bool optional = false;
    std::string doneKind;  // "flag", "view" or "ending"
    int doneValue = 0;
    int lock = 0;  // the dial lock it opens, or 0
    std::vector<std::vector<int>> clues;
    std::map<std::string, std::vector<std::string>> hint;  // language -> nudge, answer
};

struct SolveDesign {
    std::vector<DesignStep> steps;
    const DesignStep* step(const std::string& id) const;
    const DesignStep* lockStep(int lock) const;
};

// Reads the design; a file that is missing or malformed gives `error` and no steps.
SolveDesign loadSolveDesign(const std::string& path, std::string& error);

}  // namespace vorn::solve
