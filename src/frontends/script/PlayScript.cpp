/*
 * Reads play-script text at the level of characters and words, keeping no state between calls. A
 * raw line goes through isComment and splitWords, and the Arg functions then turn single words
 * into values. Those throw Malformed on a bad word, while splitWords and the parse functions
 * return false and leave the reaction to the caller.
 */
#include "PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vorn::frontends {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" fails for not being read to its
    // end. The finite test turns away "inf", "nan" and 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

bool isComment(const std::string& line) {
    for (char c : line)
        if (!isBlank(c)) return c == '#';
    // An empty or blank line is no comment; splitWords gives no words for it.
    return false;
}

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote opens a text only at the start of a word: a"b c" splits into a"b and c".
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Before any other character the backslash is kept as it stands, so "a\b" stays
                // three characters long.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) w += line[i++];
        }
        // Also reached with an empty w, so "" counts as an argument.
        words.push_back(std::move(w));
    }
    return true;
}

bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // Base 10 is fixed: "010" reads as 10, and "0x10" fails because reading stops at the x.
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size();
}

long long intArg(const std::string& word, const std::string& what) {
    long long v = 0;
    if (!parseInt(word, v)) throw Malformed{"expected " + what + " as an integer, got " + inQuotes(word)};
    return v;
}

double numberArg(const std::string& word, const std::string& what) {
    double v = 0;
    if (!parseNumber(word, v)) throw Malformed{"expected " + what + " as a number, got " + inQuotes(word)};
    return v;
}

bool bitArg(const std::string& word) {
    if (word == "0") return false;
    if (word == "1") return true;
    throw Malformed{"expected 0 or 1, got " + inQuotes(word)};
}

std::string formatNumber(double value) {
    // The stream's default precision keeps six significant digits: 0.5 gives 0.5, 1234567 gives
    // 1.23457e+06.
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string bitText(bool bit) { return bit ? "1" : "0"; }

std::string listInWords(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) s += i + 1 == words.size() ? " or " : ", ";
        s += words[i];
    }
    return s;
}

}  // namespace vorn::frontends
