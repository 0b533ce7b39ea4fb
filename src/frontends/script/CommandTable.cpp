/*
 * Dispatches a line by its first word: the constructor derives the list of verbs once, for the
 * bare usage and the spelling hints, and run finds the row, checks the argument count and calls
 * the handler, throwing Malformed when either step fails.
 */
#include "CommandTable.h"

#include "PlayScript.h"
#include "engine/Registry.h"

namespace vorn::frontends {

CommandTable::CommandTable(std::string unknown, std::string bare, std::vector<Command> rows)
    : _unknown(std::move(unknown)), _rows(std::move(rows)) {
    std::string list;
    // Goes through _rows, since the initializer list has already moved the parameter's contents
    // there.
    for (const Command& row : _rows) {
        if (row.verb.empty()) continue;
        _verbs.push_back(row.verb);
        list += (list.empty() ? "" : "|") + row.verb;
    }
    const std::string placeholder = "{verbs}";
    if (auto at = bare.find(placeholder); at != std::string::npos) bare.replace(at, placeholder.size(), list);
    _bare = std::move(bare);
}

const Command* CommandTable::find(const std::string& verb) const {
    const Command* other = nullptr;
    for (const Command& row : _rows) {
        if (row.verb == verb) return &row;
        // Only remembered, not returned, so a named row further down still wins over the
        // catch-all.
        if (row.verb.empty()) other = &row;
    }
    return other;
}

void CommandTable::run(ScriptContext& context, Words words) const {
    if (words.empty()) throw Malformed{"expected " + inQuotes(_bare)};
    const Command* row = find(words[0]);
    if (!row) throw Malformed{_unknown + " " + inQuotes(words[0]) + engine::nearestHint(words[0], _verbs)};
    // Cannot wrap below zero, as an empty line was refused above.
    const std::size_t args = words.size() - 1;
    if (args < row->minArgs || args > row->maxArgs) throw Malformed{"expected " + inQuotes(row->usage)};
    row->run(context, words);
}

}  // namespace vorn::frontends
