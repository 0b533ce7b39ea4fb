/*
 * Tests the SQLite preference store on real files, including sudden process death, a full disk,
 * damaged files, foreign locks and folders that cannot be written. Writes wait in memory until a
 * commit or the destructor, so the tests often open a second store on the same path to see what
 * has really reached the disk. Child processes carry the cases that kill a process or change its
 * limits or user, and report through their exit status. The Capture logger must outlive the store
 * that was given it, and the temporary folder must outlive both.
 */
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/SqlitePreferenceStore.h"

namespace vorn::platform {
namespace {

using engine::LogLevel;
namespace fs = std::filesystem;

// Keeps errors apart from other messages, because the tests count errors exactly. The text is
// copied, since a string_view need not stay valid after the call.
struct Capture : engine::Logger {
    void log(LogLevel level, std::string_view text) override {
        (level == LogLevel::Error ? errors : others).emplace_back(text);
    }
    std::vector<std::string> errors, others;
};

// Declare it first in a test: locals are destroyed in reverse order, so the store closes its
// database before the folder is removed.
class TempFolder {
public:
    TempFolder() : path(makeTemporaryFolder("vorn-prefs-test-")) {}
    ~TempFolder() { removeTree(path); }
    const std::string path;
};

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are there for whatever opens the file next.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file directly, as another program would.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone, not from the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Write-ahead mode is recorded in the database file, so a separate connection can see it. The
// result is empty if a step fails.
std::string journalMode(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Both calls accept null, so the failure paths can share this clean-up.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

// Where the root page of a table or index starts in the file.
std::size_t pageOffset(const std::string& path, const char* name) {
    // SQLite numbers pages from 1: with pages of 4096 bytes, root page 5 starts at 4 × 4096 =
    // 16384.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_int64 page = 0, size = 0;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        page = sqlite3_column_int64(stmt, 0);
        size = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Page 1 holds the file header and the schema table, so a table or index has a higher root
    // page. A page of 0 means that the lookup failed.
    EXPECT_GT(page, 1) << name;
    return static_cast<std::size_t>((page - 1) * size);
}

std::vector<std::string> brokenCopies(const std::string& folder) {
    std::vector<std::string> found;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0) found.push_back(e.path().string());
    // Directory order is not defined; sorting lets a test compare two listings directly.
    std::sort(found.begin(), found.end());
    return found;
}

std::string frameKey(int i) { return "flag" + std::to_string(i); }
constexpr int kFrameWrites = 256;

TEST(SqlitePreferenceStore, ValuesSurviveReopenAndAbsentKeysReadZero) {
    TempFolder tmp;
    const std::string path = tmp.path + "/data/prefs.sqlite3";  // the folder does not exist yet
    const std::map<std::string, int> values = {
        {"min", INT_MIN}, {"minusOne", -1}, {"zero", 0}, {"one", 1}, {"max", INT_MAX}};
    // Declared outside the inner scope, so it also collects what the first store says while
    // closing.
    Capture log;
    {
        auto store = SqlitePreferenceStore::open(path, log);
        EXPECT_FALSE(store->has("zero"));
        for (auto& [key, value] : values) store->setInt(key, value);
        store->commit();
        store->setInt("one", 11);  // left for the destructor to commit
    }
    auto store = SqlitePreferenceStore::open(path, log);
    auto expected = values;
    expected["one"] = 11;
    EXPECT_EQ(store->all(), expected);
    EXPECT_TRUE(store->has("zero"));
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_FALSE(store->has("absent"));
    // Asked while the store is open.
    EXPECT_EQ(journalMode(path), "wal");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(SqlitePreferenceStore, PendingWritesAreReadBackButReachTheDiskOnlyAtCommit) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    Capture log;
    auto store = SqlitePreferenceStore::open(path, log);
    store->setInt("door", 1);
    store->commit();
    store->setInt("door", 2);
    store->setInt("box", 3);
    EXPECT_EQ(store->getInt("door"), 2);
    EXPECT_TRUE(store->has("box"));
    EXPECT_EQ(store->all(), (std::map<std::string, int>{{"box", 3}, {"door", 2}}));
    EXPECT_EQ(store->pendingWrites(), 2u);

    // The second store sees the file and not the first store's memory, so it must still find door
    // at 1. It is a temporary and is closed again before the commit below.
    EXPECT_EQ(SqlitePreferenceStore::open(path, log)->all(), (std::map<std::string, int>{{"door", 1}}));
    store->commit();
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(SqlitePreferenceStore::open(path, log)->all(), (std::map<std::string, int>{{"box", 3}, {"door", 2}}));
}

// A child process writes frames and dies; the parent reopens the store.
int runChild(const std::function<void()>& child) {
    // Empties the stdio buffers, so the child does not inherit unprinted output that it could
    // print a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    if (pid == 0) {
        // The child must not return from here, or it would carry on with the parent's tests. _exit
        // also skips exit handlers and the destructors of objects copied from the parent.
        child();
        ::_exit(0);
    }
    // Callers get the raw wait status and must take it apart with WIFEXITED, WEXITSTATUS or
    // WIFSIGNALED.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(SqlitePreferenceStore, AProcessThatDiesMidFrameLeavesTheLastCommittedFrame) {
    struct Case {
        const char* name;
        void (*die)();
        bool killed;
    };
    // Both ways of dying skip the store's destructor, which would otherwise commit the unfinished
    // frame.
    const Case cases[] = {
        {"_exit", [] { ::_exit(0); }, false},
        {"SIGKILL", [] { ::raise(SIGKILL); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const std::string path = tmp.path + "/prefs.sqlite3";
        const int status = runChild([&] {
            Capture log;
            auto store = SqlitePreferenceStore::open(path, log);
            for (int i = 0; i < kFrameWrites; ++i) store->setInt(frameKey(i), i);
            store->commit();
            // Sets the same keys to values from 1000 up, so a single leaked write would differ
            // from the first frame, whose values run from 0 to 255.
            for (int i = 0; i < kFrameWrites; ++i) store->setInt(frameKey(i), 1000 + i);
            c.die();
        });
        // Makes sure that the child died in the intended way and did not, for example, crash
        // earlier.
        EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, c.killed);

        std::map<std::string, int> firstFrame;
        for (int i = 0; i < kFrameWrites; ++i) firstFrame[frameKey(i)] = i;
        Capture log;
        EXPECT_EQ(SqlitePreferenceStore::open(path, log)->all(), firstFrame);
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST(SqlitePreferenceStore, AProcessKilledWhileCommittingLeavesOneWholeFrame) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    // The child sends one byte through this pipe after its first commit, which tells the parent
    // that there is a whole frame to find.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        // The loop has no end of its own; the child runs until it is killed or cannot signal. All
        // keys of a frame hold the frame's number, so a mixture of two frames would show as
        // unequal values.
        for (int frame = 1;; ++frame) {
            for (int i = 0; i < kFrameWrites; ++i) store->setInt(frameKey(i), frame);
            store->commit();
            if (frame == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
        }
    }
    ::close(ready[1]);  // so a child that dies early ends the read
    char byte = 0;
    // Waits for the byte. If the child dies first, the pipe closes, read returns 0 and started
    // stays false.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::usleep(30 * 1000);  // lets it commit many frames, so the kill lands at an arbitrary point
    ::kill(pid, SIGKILL);
    // The child is killed and reaped before the check below, which may leave the test, so no
    // endless writer stays behind.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << "the child could not commit its first frame";

    Capture log;
    const auto values = SqlitePreferenceStore::open(path, log)->all();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kFrameWrites));
    // Which frame survives depends on the moment of the kill, so the first value is taken as the
    // number that the others must match.
    const int frame = values.begin()->second;
    EXPECT_GE(frame, 1);
    for (auto& [key, value] : values) EXPECT_EQ(value, frame) << key;
}

TEST(SqlitePreferenceStore, AFullDiskFailsTheCommitAndTheWritesLandOnceThereIsRoom) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    constexpr int kKeys = 400;
    // The leading number makes the keys distinct and the padding makes them long: 400 keys come to
    // about 400 KB, far beyond the 64 KB limit set below.
    auto longKey = [](int i) { return std::to_string(i) + std::string(1000, 'k'); };
    // A file size limit stands in for a full disk; only the child carries it. Its exit code names the
    // first check that failed.
    const int status = runChild([&] {
        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        store->setInt("door", 1);
        store->commit();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, so the child can raise it again without special rights.
        const rlimit roomy = limit;
        limit.rlim_cur = 64 * 1024;
        // Going over the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets
        // the write fail with an error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < kKeys; ++i) store->setInt(longKey(i), i);
        store->commit();
        // After the failed commit there must be one error and 400 pending writes, and a value must
        // still read back from memory. The door key was committed earlier and does not count as
        // pending.
        if (log.errors.size() != 1 || store->pendingWrites() != kKeys || store->getInt(longKey(7)) != 7) ::_exit(2);
        ::setrlimit(RLIMIT_FSIZE, &roomy);
        // Nothing new was set, so this commit has to land the writes kept from the failed one,
        // without logging a second error.
        store->commit();
        if (store->pendingWrites() != 0 || log.errors.size() != 1) ::_exit(3);
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: the failed commit lost writes or was not reported; 3: the retry failed";
    Capture log;
    const auto values = SqlitePreferenceStore::open(path, log)->all();
    // The 400 long keys and door.
    EXPECT_EQ(values.size(), kKeys + 1u);
    EXPECT_EQ(values.at("door"), 1);
    EXPECT_EQ(values.at(longKey(kKeys - 1)), kKeys - 1);
}

TEST(SqlitePreferenceStore, AFileThatIsNotAStoreIsMovedAsideAndReplacedByAnEmptyOne) {
    // Each case makes the file's bytes; `kept` files are valid stores and must be used as they are.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool kept;
    };
    // Returns the bytes of a store with 500 rows. The inner scope closes the store first: closing
    // the last connection folds the write-ahead log into the main file, so that file alone then
    // holds the rows. The scratch name does not begin with the prefix that brokenCopies looks for.
    auto validStoreBytes = [](const std::string& scratch) {
        Capture log;
        {
            auto store = SqlitePreferenceStore::open(scratch, log);
            for (int i = 0; i < 500; ++i) store->setInt("some longer key to fill pages " + std::to_string(i), i);
        }
        return readBytes(scratch);
    };
    const Case cases[] = {
        {"garbage bytes", [](const std::string& p) { writeBytes(p, std::string(3000, '\x5a')); }, false},
        {"a text file", [](const std::string& p) { writeBytes(p, "door=1\nbox=2\n"); }, false},
        {"a database of another program",
         [](const std::string& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }, false},
        {"a prefs table with other columns",
         [](const std::string& p) { runSql(p, "CREATE TABLE prefs (name TEXT, data BLOB)"); }, false},
        {"damaged pages",
         [&](const std::string& p) {
             std::string bytes = validStoreBytes(p + ".scratch");
             // Leaves the first 4096 bytes alone, so the file header stays intact and the damage
             // sits further in.
             for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 7);
             writeBytes(p, bytes);
         },
         false},
        {"a damaged key index",  // the rows read fine; only a check of the whole file sees it
         [&](const std::string& p) {
             writeBytes(p, validStoreBytes(p + ".scratch"));
             // SQLite gives this name to the index it makes for the table's text primary key. The
             // store's bytes must already be at p, because the position is looked up in that file.
             const auto at = pageOffset(p, "sqlite_autoindex_prefs_1");
             std::string bytes = readBytes(p);
             for (std::size_t i = at; i < at + 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
             writeBytes(p, bytes);
         },
         false},
        {"a cut-off store", [&](const std::string& p) { writeBytes(p, validStoreBytes(p + ".scratch").substr(0, 5000)); },
         false},
        {"an empty file", [](const std::string& p) { writeBytes(p, ""); }, true},
        {"the exact table of an earlier version",
         [](const std::string& p) { runSql(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const std::string path = tmp.path + "/prefs.sqlite3";
        c.make(path);
        // Must be read before the store opens, because opening may move the file away.
        const std::string original = readBytes(path);

        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        // Holds for both kinds of case: the kept files contain no rows, and a replacement starts
        // empty.
        EXPECT_TRUE(store->all().empty());
        const auto copies = brokenCopies(tmp.path);
        if (c.kept) {
            EXPECT_TRUE(copies.empty());
            EXPECT_TRUE(log.errors.empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            // The copy must match byte for byte, so that whatever can be saved from the old file
            // is still there.
            EXPECT_EQ(readBytes(copies[0]), original);
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(path + " is not a valid preference store"), std::string::npos) << log.errors[0];
            EXPECT_NE(log.errors[0].find("moved it aside to " + copies[0] + ";"), std::string::npos) << log.errors[0];
        }
        store->setInt("door", 4);
        store->commit();
        // Opening again must find a valid store; a replacement that was itself judged broken would
        // add another copy, which the next check would catch.
        EXPECT_EQ(SqlitePreferenceStore::open(path, log)->getInt("door"), 4);
        EXPECT_EQ(brokenCopies(tmp.path), copies);
    }
}

TEST(SqlitePreferenceStore, MovingAsideNeverReplacesAnEarlierCopy) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    Capture log;
    for (const char* bytes : {"first broken file", "second broken file", "third broken file"}) {
        writeBytes(path, bytes);
        // The store is a temporary and closes at once, so the next round can put new broken bytes
        // at the same path.
        SqlitePreferenceStore::open(path, log);
    }
    std::vector<std::string> contents;
    for (auto& copy : brokenCopies(tmp.path)) contents.push_back(readBytes(copy));
    // Compares the contents in sorted order, so the test does not depend on how the copies are
    // named.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file", "third broken file"}));
}

TEST(SqlitePreferenceStore, KeysAreStoredAsDataNeverAsSql) {
    // These hold quotes, SQL statements, parameter names, format codes and a line break. The key
    // with a NUL passes its length, 3 + 1 + 6 = 10, or it would be cut to "nul".
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "a'b''c",
        "\"double\" quotes",
        "semi;colon; DELETE FROM prefs",
        "') ON CONFLICT DO NOTHING; --",
        "?1 ?2 :name @x $y",
        "%s%n%d",
        "",
        std::string("nul\0inside", 10),
        "line\nbreak",
        "ключ 鍵 キー",
        std::string(5000, 'k'),
    };
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    Capture log;
    std::map<std::string, int> expected = {{"bystander", 99}};
    {
        auto store = SqlitePreferenceStore::open(path, log);
        // Committed before the odd keys, so a DROP or DELETE that took effect would take this row
        // with it.
        store->setInt("bystander", 99);
        store->commit();
        int value = 1;
        for (auto& key : keys) {
            store->setInt(key, value);
            // The keys get different numbers, so two keys confused with one another would show.
            expected[key] = value++;
        }
    }
    auto store = SqlitePreferenceStore::open(path, log);
    EXPECT_EQ(store->all(), expected);
    for (auto& key : keys) EXPECT_EQ(store->getInt(key), expected[key]) << key;
    // Would be true if the key with the NUL inside had been stored only up to that NUL.
    EXPECT_FALSE(store->has("nul"));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(brokenCopies(tmp.path).empty());
}

TEST(SqlitePreferenceStore, AStoreThatCannotBeOpenedGoesOnInMemoryAndIsNeverWrittenThatSession) {
    // The folder appears later (a card mounted after the start): the session's writes must not
    // land there, where an older save may be.
    TempFolder tmp;
    // A regular file where the folder should be keeps the store from making its folder.
    writeBytes(tmp.path + "/data", "not a folder");
    const std::string path = tmp.path + "/data/prefs.sqlite3";
    Capture log;
    auto store = SqlitePreferenceStore::open(path, log);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cannot open " + path), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("progress cannot be saved this session"), std::string::npos) << log.errors[0];
    EXPECT_FALSE(store->canSave());

    store->setInt("door", 5);
    store->commit();
    // From here the path could be written, so what holds the store back is its own decision made
    // at open.
    fs::remove(tmp.path + "/data");
    fs::create_directory(tmp.path + "/data");
    store->setInt("box", 6);
    store->commit();
    EXPECT_EQ(store->getInt("door"), 5);
    // Both writes stay pending, because neither commit was allowed to land.
    EXPECT_EQ(store->pendingWrites(), 2u);
    // Destroys the store now: its destructor would normally commit, and here it must not create
    // the file.
    store.reset();
    EXPECT_FALSE(fs::exists(path)) << "written after all";
    EXPECT_EQ(log.errors.size(), 1u) << "said once";
}

// Runs `body` in a child that cannot write `folder`: root writes anywhere, so it becomes nobody.
// The child's exit code is the body's.
int runUnableToWrite(const std::string& folder, const std::function<int()>& body) {
    ::chmod(folder.c_str(), 0555);
    // The folder is made read-only before the fork and writable again after the child ends, so
    // that the temporary folder can be removed.
    const int status = runChild([&] {
        // The group must change first: once the user is no longer root, the process may not change
        // its group. Exit code 90 says that the change of user failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::_exit(body());
    });
    ::chmod(folder.c_str(), 0755);
    // A child ended by a signal has no exit code and is reported as 99.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SqlitePreferenceStore, AStoreInAFolderThatCannotBeWrittenIsReadSoThatTheGameContinues) {
    // SQLite cannot make the write-ahead log's shared-memory file there, so an ordinary open
    // cannot even read the store.
    TempFolder tmp;
    const std::string folder = tmp.path + "/data", path = folder + "/prefs.sqlite3";
    fs::create_directory(folder);
    {
        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        store->setInt("door", 1);
        store->setInt("box", 7);
        store->commit();
    }
    // Closing the last connection removes the shared-memory file. If it were still there, an
    // ordinary open might succeed and the test would not reach the case it is meant for.
    ASSERT_FALSE(fs::exists(path + "-shm"));
    ::chmod(tmp.path.c_str(), 0755);  // nobody may reach the store and read it, not write beside it
    ::chmod(path.c_str(), 0644);
    const int code = runUnableToWrite(folder, [&] {
        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        // The exit codes 2 to 6 name the first check that failed; they are explained in the
        // message after the child has run.
        if (store->all() != std::map<std::string, int>{{"box", 7}, {"door", 1}}) return 2;
        if (store->canSave()) return 3;
        if (log.errors.size() != 1 || log.errors[0].find("cannot write " + path) == std::string::npos ||
            log.errors[0].find("progress cannot be saved there") == std::string::npos)
            return 4;
        store->setInt("door", 2);
        store->commit();
        // The repeated commit must stay as quiet as the first, since a game commits again and
        // again.
        store->commit();
        if (store->getInt("door") != 2 || log.errors.size() != 1) return 5;
        // Destroys the store before the errors are counted for the last time, so a complaint made
        // while closing is caught.
        store.reset();
        return log.errors.size() == 1 ? 0 : 6;
    });
    EXPECT_EQ(code, 0) << "2: not read; 3: says it can save; 4: not said once at open; 5: a commit spoke or lost the "
                          "value; 6: closing spoke; 90: cannot become nobody";
    Capture log;
    // Opened with the folder writable again: door is still 1, so the child's 2 stayed in its
    // memory.
    EXPECT_EQ(SqlitePreferenceStore::open(path, log)->all(), (std::map<std::string, int>{{"box", 7}, {"door", 1}}));
}

TEST(SqlitePreferenceStore, AStoreThatCouldNotBeReadAtOpenIsNeverSavedOver) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    {
        Capture log;
        auto store = SqlitePreferenceStore::open(path, log);
        store->setInt("door", 1);
        store->commit();
    }
    // Another program holds the file locked while the game starts.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode
    // shuts them out too.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Capture log;
    auto store = SqlitePreferenceStore::open(path, log);
    EXPECT_EQ(store->getInt("door"), 1) << "read without the lock";
    EXPECT_FALSE(store->canSave());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cannot write " + path), std::string::npos) << log.errors[0];
    // The lock is released before the writes below, so they could reach the file if the store
    // tried. It must not, because it could not open the file normally at the start.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->setInt("door", 0);  // a new game's reset
    store->commit();
    store.reset();
    EXPECT_EQ(log.errors.size(), 1u);
    // The earlier save survives: the reset to 0 was kept in memory and dropped when the store
    // closed.
    EXPECT_EQ(SqlitePreferenceStore::open(path, log)->getInt("door"), 1);
}

TEST(SqlitePreferenceStore, ACommitBlockedByAnotherWriterKeepsItsWritesForTheNextCommit) {
    TempFolder tmp;
    const std::string path = tmp.path + "/prefs.sqlite3";
    Capture log;
    // Opened before the lock is taken, so unlike the store in the test above this one may save and
    // should try again.
    auto store = SqlitePreferenceStore::open(path, log);
    store->setInt("door", 1);
    store->commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, so the store's commit finds another
    // writer in its way.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("door", 2);
    store->setInt("box", 3);
    store->commit();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cannot save to " + path), std::string::npos) << log.errors[0];
    EXPECT_EQ(store->pendingWrites(), 2u);
    EXPECT_EQ(store->getInt("door"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Saves door and box although nothing was set since the failure, and the error count below
    // stays at 1.
    store->commit();
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(SqlitePreferenceStore::open(path, log)->all(), (std::map<std::string, int>{{"box", 3}, {"door", 2}}));
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace vorn::platform
