#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vorn::lint {

struct LintOptions {
    std::string contentFolder;
    // Off while the art is not made yet: picture names are then not checked (sounds still are).
    bool checkPictures = true;
};

struct LintReport {
    // False when the content folder is not there at all; `problems` then says why.
    bool folderFound = true;
    int scenes = 0;
    std::vector<std::string> problems;
};

// Loads every scene of the content folder with the game's classes and checks it (docs/lint.md).
LintReport lintContent(const LintOptions& options);

// `vorn lint`: prints the problems one a line to `out` and a summary to `err`. Returns 0 when
// the content is clean, 1 with problems, 2 when there is no content folder.
int runLint(const LintOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn::lint
