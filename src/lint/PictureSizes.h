#pragma once

#include <map>
#include <string>

#include "content/ContentFolder.h"
#include "lint/LintScene.h"
#include "lint/ProblemList.h"

namespace vorn::lint {

// Pictures that every frontend refuses for their size (platform::pictureSizeProblem) and draws as
// the placeholder: an Image's picture and a dial lock's box pictures, read from the header of
// pictures/NAME.png. Each file is read once for all the scenes.
class PictureSizes {
public:
    explicit PictureSizes(const content::ContentFolder& content) : _content(content) {}
    void check(const LintScene& scene, ProblemList& problems);

private:
    // Why the picture is refused; empty when it is not, or has no file yet (the build draws it).
    const std::string& problem(const std::string& name);

    const content::ContentFolder& _content;
    std::map<std::string, std::string, std::less<>> _problems;
};

}  // namespace vorn::lint
