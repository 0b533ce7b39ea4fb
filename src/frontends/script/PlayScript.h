#pragma once

#include <string>
#include <vector>

namespace vorn::frontends {

// The words of the play-script language (docs/play-scripts.md): how a line is split, and how
// an argument is read. Both stop the script when the line cannot be run as written.

// A line that cannot be run as written: the script stops there.
struct Malformed {
    std::string message;
};
// A line that is well formed but cannot be carried out (no app, no such object): the script stops.
struct Stopped {
    std::string message;
};

// A line whose first non-blank character is `#`. Decided before the line is split, so that
// the quotes of a comment are never read.
bool isComment(const std::string& line);

// Splits a line into words; "quoted text" is one word (\" and \\ inside). False on an
// unterminated quote, with the reason in `error`.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Arguments; `what` names the argument in the message of a word that does not read so.
long long intArg(const std::string& word, const std::string& what);
double numberArg(const std::string& word, const std::string& what);
bool bitArg(const std::string& word);  // 0 or 1

bool parseInt(const std::string& word, long long& out);
std::string formatNumber(double value);
std::string inQuotes(const std::string& text);
std::string bitText(bool bit);  // "1" or "0"
// "a, b or c"
std::string listInWords(const std::vector<std::string>& words);

}  // namespace vorn::frontends
