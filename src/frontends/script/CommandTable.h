#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace vorn::frontends {

class ScriptContext;

// The words of a line from its verb on: words[0] is the verb, the rest its arguments.
using Words = std::span<const std::string>;
using CommandHandler = void (*)(ScriptContext& context, Words words);

inline constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// One verb of the play-script language.
struct Command {
    std::string verb;  // empty: any word that no other row of its table takes
    std::string usage;  // what its line looks like, told as: expected "USAGE"
    std::size_t minArgs = 0;  // words after the verb
    std::size_t maxArgs = 0;
    CommandHandler run = nullptr;
};

// The verbs of one level of the language (the commands; the things `expect` and `set` take)
// and the one dispatcher that runs them: it finds the row of the first word, checks the
// argument count against the row, and hands the words to the row's handler. A row whose
// handler runs another table makes a sub-verb (`expect ads banner`).
class CommandTable {
public:
    // `unknown` starts the message for a word no row takes ("unknown command", "cannot set");
    // `bare` is the usage told when the line stops before the verb, where "{verbs}" stands
    // for the table's verbs ("set {verbs} ..." reads "set language|platform|... ...").
    CommandTable(std::string unknown, std::string bare, std::vector<Command> rows);

    void run(ScriptContext& context, Words words) const;

    // The named verbs, in the table's order.
    const std::vector<std::string>& verbs() const { return _verbs; }
    const std::string& bareUsage() const { return _bare; }

private:
    const Command* find(const std::string& verb) const;

    std::string _unknown;
    std::string _bare;
    std::vector<Command> _rows;
    std::vector<std::string> _verbs;
};

}  // namespace vorn::frontends
