/*
 * Holds integer preferences in a map, loaded once at construction and stored as one JSON object.
 * Reads and changes touch only the map; a real change sets _pending, and commit() then writes the
 * whole map. The flag is cleared only after a successful write, so refused changes go out with a
 * later commit, the destructor's included.
 */
#include "JsonPreferenceStore.h"

#include <climits>

#include <nlohmann/json.hpp>

namespace vorn::platform {

using engine::LogLevel;

JsonPreferenceStore::JsonPreferenceStore(std::unique_ptr<ValueStorage> storage, engine::Logger& log)
    : _storage(std::move(storage)), _log(log) {
    std::string text, error;
    switch (_storage->read(text, error)) {
        case ValueStorage::Read::Absent: break;
        case ValueStorage::Read::Unavailable:
            // _pending stays false here, so nothing is written to the storage until a value
            // changes.
            report(LogLevel::Warning, "unavailable",
                   "the browser's storage cannot be read (" + error + "): the preferences last only while the game runs");
            break;
        case ValueStorage::Read::Found:
            if (!decode(text, _values, error)) {
                _values.clear();
                // Written over at the next commit: a damaged value would otherwise stay damaged.
                _pending = true;
                report(LogLevel::Warning, "damaged", "the stored preferences are damaged (" + error + "): starting from none");
            }
            break;
    }
}

JsonPreferenceStore::~JsonPreferenceStore() { commit(); }

int JsonPreferenceStore::getInt(std::string_view key) const {
    auto it = _values.find(key);
    // A missing key reads as 0, just like a stored 0; has() tells them apart.
    return it == _values.end() ? 0 : it->second;
}

void JsonPreferenceStore::setInt(std::string_view key, int value) {
    auto it = _values.find(key);
    // An equal value causes no write, but setting 0 on a missing key does add it.
    if (it != _values.end() && it->second == value) return;
    _values[std::string(key)] = value;
    _pending = true;
}

bool JsonPreferenceStore::has(std::string_view key) const { return _values.find(key) != _values.end(); }

std::map<std::string, int> JsonPreferenceStore::all() const { return {_values.begin(), _values.end()}; }

void JsonPreferenceStore::commit() {
    if (!_pending) return;
    std::string error;
    if (!_storage->write(encode(_values), error)) {
        report(LogLevel::Error, "refused: " + error,
               "cannot store the preferences (" + error + "): they are kept in memory and stored at a later commit");
        return;
    }
    _pending = false;
    // After mere damage the storage itself was working, so there is no recovery to announce.
    if (!_lastTrouble.empty() && _lastTrouble != "damaged") _log.log(LogLevel::Info, "the preferences are stored again");
    _lastTrouble.clear();
}

void JsonPreferenceStore::report(LogLevel level, const std::string& trouble, const std::string& line) {
    // Trouble that repeats at every commit is logged once; a different error, or the same one
    // after a successful write, is logged again.
    if (trouble == _lastTrouble) return;
    _lastTrouble = trouble;
    _log.log(level, line);
}

std::string JsonPreferenceStore::encode(const std::map<std::string, int, std::less<>>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object.dump();
}

bool JsonPreferenceStore::decode(const std::string& text, std::map<std::string, int, std::less<>>& values,
                                 std::string& error) {
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded()) return error = "not JSON", false;
    if (!object.is_object()) return error = "not an object", false;
    // Collected apart, so one bad entry leaves the caller's map untouched.
    std::map<std::string, int, std::less<>> read;
    for (const auto& [key, value] : object.items()) {
        // The range is checked before narrowing to int: 2147483647 passes, 2147483648 is refused,
        // and so are 1.5 and true, which are not integers.
        const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                          : value.is_number_integer() && value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
        if (!fits) return error = "\"" + key + "\" is not an integer", false;
        read[key] = value.get<int>();
    }
    values = std::move(read);
    return true;
}

}  // namespace vorn::platform
