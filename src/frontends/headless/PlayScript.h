#pragma once

#include <string>
#include <vector>

namespace vorn::frontends {

// One line of a play script: its command words and arguments, quotes removed.
struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// Splits a line into words; "quoted text" is one word (\" and \\ inside). False on an
// unterminated quote, with the reason in `error`.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace vorn::frontends
