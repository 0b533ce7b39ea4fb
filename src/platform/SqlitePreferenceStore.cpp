#include "SqlitePreferenceStore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <sqlite3.h>
#include <unistd.h>

#include "Files.h"

namespace vorn::platform {

namespace {

using engine::LogLevel;

// A commit runs at the end of a frame: waiting long for another process's lock would stall it.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

enum class Verdict { Usable, NotAStore, Failed };

// Codes that say the file's content, not the machine, is at fault.
bool isContentFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string describe(sqlite3* db, const std::string& doing) {
    return doing + ": " + sqlite3_errmsg(db);
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = describe(db, sql);
    return false;
}

// A failed statement or COMMIT may leave the transaction open; it must not swallow the next commit's writes.
void rollback(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool sameWord(const unsigned char* text, const char* word) {
    if (!text) return false;
    for (; *text && *word; ++text, ++word)
        if (std::tolower(*text) != std::tolower(static_cast<unsigned char>(*word))) return false;
    return *text == 0 && *word == 0;
}

// Runs `sql`, handing each row to `row`; on failure, says whether the file itself is at fault.
template <typename Row>
Verdict query(sqlite3* db, const char* sql, Row&& row, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) return Verdict::Usable;
    return isContentFault(rc) ? Verdict::NotAStore : Verdict::Failed;
}

// Reads the whole store, checking that it is one; an empty database counts as a new store.
Verdict inspect(sqlite3* db, std::map<std::string, int, std::less<>>& rows, int& ignored, std::string& reason) {
    bool empty = true, hasPrefs = false;
    Verdict v = query(
        db, "SELECT type, name FROM sqlite_master",
        [&](sqlite3_stmt* s) {
            empty = false;
            if (sameWord(sqlite3_column_text(s, 0), "table") && sameWord(sqlite3_column_text(s, 1), "prefs"))
                hasPrefs = true;
        },
        reason);
    if (v != Verdict::Usable || empty) return v;
    if (!hasPrefs) {
        reason = "it has no prefs table";
        return Verdict::NotAStore;
    }

    int keyColumns = 0, valueColumns = 0, otherColumns = 0;
    v = query(
        db, "SELECT name, type, pk FROM pragma_table_info('prefs')",
        [&](sqlite3_stmt* s) {
            const unsigned char* name = sqlite3_column_text(s, 0);
            const unsigned char* type = sqlite3_column_text(s, 1);
            const int pk = sqlite3_column_int(s, 2);
            if (sameWord(name, "key") && sameWord(type, "TEXT") && pk == 1)
                ++keyColumns;
            else if (sameWord(name, "value") && sameWord(type, "INTEGER") && pk == 0)
                ++valueColumns;
            else
                ++otherColumns;
        },
        reason);
    if (v != Verdict::Usable) return v;
    if (keyColumns != 1 || valueColumns != 1 || otherColumns != 0) {
        reason = "its prefs table is not (key TEXT PRIMARY KEY, value INTEGER)";
        return Verdict::NotAStore;
    }

    std::string firstProblem;
    v = query(
        db, "PRAGMA quick_check",
        [&](sqlite3_stmt* s) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            if (firstProblem.empty() && !sameWord(text, "ok"))
                firstProblem = text ? reinterpret_cast<const char*>(text) : "unknown damage";
        },
        reason);
    if (v != Verdict::Usable) return v;
    if (!firstProblem.empty()) {
        reason = "it is damaged: " + firstProblem;
        return Verdict::NotAStore;
    }

    return query(
        db, "SELECT key, value FROM prefs",
        [&](sqlite3_stmt* s) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const sqlite3_int64 value = sqlite3_column_int64(s, 1);
            if (!key || sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
                ++ignored;
                return;
            }
            rows[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)))] = static_cast<int>(value);
        },
        reason);
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A path as the file part of an SQLite URI: the characters that end or escape it are escaped.
std::string uriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Gives the file a new name that no earlier broken copy has: the player's data is evidence, so it
// is never deleted or written over. The journal files go with it so they are not replayed onto the
// new store.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".broken-" + timeStamp();
    for (int n = 1; n < 1000; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        // link() refuses an existing name, so an earlier copy cannot be replaced even by a race.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error = "cannot remove " + path + " after copying it to " + aside + ": " + std::strerror(errno);
                return false;
            }
        } else if (errno == EEXIST) {
            continue;
        } else if (exists(aside)) {  // no hard links here (some removable media): rename after a check
            continue;
        } else if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = "cannot move " + path + " to " + aside + ": " + std::strerror(errno);
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"})
            if (exists(path + suffix)) ::rename((path + suffix).c_str(), (aside + suffix).c_str());
        return true;
    }
    error = "cannot find a free name to move " + path + " aside";
    return false;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, engine::Logger& log) : _path(std::move(path)), _log(log) {}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path, engine::Logger& log) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, log));
    std::string error;
    if (store->connect(error)) return store;
    // The store is never written this session, not even once it could be: a store that was not
    // read (a card not yet mounted, a file locked or unreadable) must not be saved over.
    store->_writable = false;
    std::string readError, unread;
    if (store->openForReading(readError, unread)) {
        log.log(LogLevel::Error, "preferences: cannot write " + path + ": " + error + "; read it" + unread +
                                     " so that the game continues from it, but progress cannot be saved there this session");
    } else {
        log.log(LogLevel::Error, "preferences: cannot open " + path + ": " + error +
                                     (readError.empty() || readError == error ? "" : "; nor read it: " + readError) +
                                     "; keeping preferences in memory, and progress cannot be saved this session");
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    std::string error;
    if (_writable && !_pending.empty() && !writePending(error))
        _log.log(LogLevel::Error, "preferences: cannot save to " + _path + ": " + error + "; lost " +
                                      std::to_string(_pending.size()) + " pending changes");
    close();
}

bool SqlitePreferenceStore::connect(std::string& error) {
    const std::string folder = std::filesystem::path(_path).parent_path().string();
    if (!folder.empty() && !makeFolders(folder, error)) return false;
    return openValidStore(error);
}

bool SqlitePreferenceStore::openValidStore(std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            close();
            return false;
        }
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
        if (sqlite3_db_readonly(_db, "main") == 1) {  // SQLite falls back to reading a file it cannot write
            error = "the file is read-only";
            close();
            return false;
        }

        Values rows;
        int ignored = 0;
        std::string reason;
        const Verdict verdict = inspect(_db, rows, ignored, reason);
        if (verdict == Verdict::Failed) {
            error = "cannot read it: " + reason;
            close();
            return false;
        }
        if (verdict == Verdict::NotAStore) {
            close();
            std::string aside;
            if (!moveAside(_path, aside, error)) {
                error = "it is not a valid preference store (" + reason + ") and " + error;
                return false;
            }
            _log.log(LogLevel::Error, "preferences: " + _path + " is not a valid preference store (" + reason +
                                          "); moved it aside to " + aside + "; starting with empty preferences");
            continue;
        }

        std::string mode;
        query(
            _db, "PRAGMA journal_mode = WAL",
            [&](sqlite3_stmt* s) {
                if (const unsigned char* text = sqlite3_column_text(s, 0)) mode = reinterpret_cast<const char*>(text);
            },
            reason);
        if (mode != "wal")
            _log.log(LogLevel::Warning, "preferences: " + _path + " cannot use a write-ahead log (journal mode \"" + mode +
                                            "\"); commits stay atomic but are slower");
        // A power cut may drop the last commits, never a part of one; a killed process loses nothing.
        if (!exec(_db, "PRAGMA synchronous = NORMAL", error) || !exec(_db, kCreateTable, error)) {
            close();
            return false;
        }
        if (sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK) {
            error = describe(_db, "preparing the write");
            close();
            return false;
        }
        if (ignored > 0)
            _log.log(LogLevel::Warning, "preferences: ignored " + std::to_string(ignored) + " entries of " + _path +
                                            " that do not hold a whole number in range");
        // Rows on disk count as saved; values set while the file could not be opened stay pending on top.
        _saved = std::move(rows);
        return true;
    }
    error = "it was moved aside but the new file is not valid either";
    return false;
}

bool SqlitePreferenceStore::openForReading(std::string& error, std::string& unread) {
    // Reading a write-ahead-logged store needs its shared-memory file, which a read-only folder or
    // a full disk cannot give; an immutable reading needs none but does not see the log.
    for (const char* option : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + uriPath(_path) + "?" + option;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            Values rows;
            int ignored = 0;
            std::string reason;
            const Verdict verdict = inspect(db, rows, ignored, reason);
            sqlite3_close_v2(db);
            if (verdict == Verdict::Usable) {
                _saved = std::move(rows);
                std::error_code ec;
                const auto walSize = std::filesystem::file_size(_path + "-wal", ec);
                if (option[0] == 'i' && !ec && walSize > 0) unread = " (without the last changes, which wait in " + _path + "-wal)";
                return true;
            }
            error = verdict == Verdict::NotAStore ? "it is not a valid preference store (" + reason + ")" : reason;
        } else {
            error = db ? sqlite3_errmsg(db) : "cannot open it";
            sqlite3_close_v2(db);
        }
    }
    return false;
}

bool SqlitePreferenceStore::writePending(std::string& error) {
    if (!_writable || !_db) {
        error = "the store is not open for writing";
        return false;
    }
    if (!exec(_db, "BEGIN IMMEDIATE", error)) return false;
    for (const auto& [key, value] : _pending) {
        sqlite3_reset(_upsert);
        if (sqlite3_bind_text64(_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
            sqlite3_bind_int(_upsert, 2, value) != SQLITE_OK || sqlite3_step(_upsert) != SQLITE_DONE) {
            error = describe(_db, "writing a preference");
            sqlite3_reset(_upsert);
            rollback(_db);
            return false;
        }
    }
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (!exec(_db, "COMMIT", error)) {
        rollback(_db);
        return false;
    }
    for (auto& [key, value] : _pending) _saved[key] = value;
    _pending.clear();
    return true;
}

void SqlitePreferenceStore::commit() {
    if (_pending.empty() || !_writable) return;  // said once, at open
    std::string error;
    if (!writePending(error)) {
        reportFailure(error);
        return;
    }
    if (_failedCommits > 0)
        _log.log(LogLevel::Info, "preferences: saved to " + _path + " again after " + std::to_string(_failedCommits) +
                                     " failed commits");
    _failedCommits = 0;
    _lastFailure.clear();
}

void SqlitePreferenceStore::reportFailure(const std::string& error) {
    ++_failedCommits;
    // Commits come every frame: one line per distinct cause, not sixty a second.
    if (error == _lastFailure) return;
    _lastFailure = error;
    _log.log(LogLevel::Error, "preferences: cannot save to " + _path + ": " + error + "; keeping " +
                                  std::to_string(_pending.size()) + " pending changes for the next commit");
}

void SqlitePreferenceStore::close() {
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close_v2(_db);
    _db = nullptr;
}

int SqlitePreferenceStore::getInt(std::string_view key) const {
    if (auto it = _pending.find(key); it != _pending.end()) return it->second;
    if (auto it = _saved.find(key); it != _saved.end()) return it->second;
    return 0;
}

bool SqlitePreferenceStore::has(std::string_view key) const {
    return _pending.find(key) != _pending.end() || _saved.find(key) != _saved.end();
}

void SqlitePreferenceStore::setInt(std::string_view key, int value) {
    // Unchanged values need no transaction.
    if (has(key) && getInt(key) == value) return;
    if (auto it = _pending.find(key); it != _pending.end())
        it->second = value;
    else
        _pending.emplace(std::string(key), value);
}

std::map<std::string, int> SqlitePreferenceStore::all() const {
    std::map<std::string, int> out(_saved.begin(), _saved.end());
    for (auto& [key, value] : _pending) out[key] = value;
    return out;
}

}  // namespace vorn::platform
