#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "PreferenceStore.h"
#include "engine/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorn::platform {

// Preferences in one SQLite file: table prefs (key TEXT PRIMARY KEY, value INTEGER), WAL journal.
// The whole table is read at open; writes wait in memory until commit(), which applies them in one
// transaction, so a process killed at any moment leaves the state of the last complete commit.
// The logger must outlive the store (the destructor commits and may log).
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Never fails: a file that is not a valid store is moved aside and replaced by an empty one. A
    // store that cannot be opened for writing (a read-only folder or file, a full disk, no room for
    // the shared-memory file) is read without writing, or, when it cannot be read either, the
    // store works in memory; either way it is never written this session and canSave() is false,
    // which the log says once.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::string& path, engine::Logger& log);
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    bool has(std::string_view key) const override;
    void commit() override;
    std::map<std::string, int> all() const override;
    // False when the store is not written this session, or its last commit failed.
    bool canSave() const override { return _writable && _failedCommits == 0; }

    // Writes not yet on disk (kept after a failed commit).
    std::size_t pendingWrites() const { return _pending.size(); }
    const std::string& path() const { return _path; }

private:
    using Values = std::map<std::string, int, std::less<>>;

    SqlitePreferenceStore(std::string path, engine::Logger& log);
    bool connect(std::string& error);
    bool openValidStore(std::string& error);
    // Reads the file without writing anything, not even SQLite's shared-memory file; `unread`
    // says what the reading could not see.
    bool openForReading(std::string& error, std::string& unread);
    bool writePending(std::string& error);
    void close();
    void reportFailure(const std::string& error);

    std::string _path;
    engine::Logger& _log;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    Values _saved;    // what the file holds
    Values _pending;  // set since the last successful commit
    std::string _lastFailure;
    int _failedCommits = 0;
    bool _writable = true;
};

}  // namespace vorn::platform
