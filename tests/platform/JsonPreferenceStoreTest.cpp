/*
 * Tests the JSON preference store over a fake storage that can be made absent, unreadable or full.
 * The fixture owns the storage state and the log, while each call of open() builds a new store
 * over them, so opening twice plays the part of a restart. The tests then compare the stored text,
 * the number of writes and the logged lines with what the store says about itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/JsonPreferenceStore.h"

namespace vorn::platform {
namespace {

using engine::LogLevel;

struct Lines : engine::Logger {
    void log(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// A browser's storage as the tests want it: what it holds, whether it can be read, and whether
// it takes writes; every write it took is kept.
struct FakeStorage : ValueStorage {
    // Lives in the fixture, not in the FakeStorage that the store owns, so the contents outlast a
    // store and tests can change the flags while one is open.
    struct State {
        bool present = false, readable = true, writable = true;
        std::string text;
        std::vector<std::string> writes;
    };
    explicit FakeStorage(State& s) : state(s) {}
    Read read(std::string& text, std::string& error) override {
        // The comma sets the error first and then returns the second operand.
        if (!state.readable) return error = "SecurityError: denied", Read::Unavailable;
        if (!state.present) return Read::Absent;
        text = state.text;
        return Read::Found;
    }
    bool write(const std::string& text, std::string& error) override {
        // A refused write leaves the text and the list of writes untouched, so a test can see that
        // the last good commit is still there.
        if (!state.writable) return error = "QuotaExceededError: full", false;
        state.present = true;
        state.text = text;
        state.writes.push_back(text);
        return true;
    }
    State& state;
};

class JsonPrefs : public ::testing::Test {
protected:
    std::unique_ptr<JsonPreferenceStore> open() { return std::make_unique<JsonPreferenceStore>(std::make_unique<FakeStorage>(storage), log); }
    FakeStorage::State storage;
    Lines log;
};

TEST_F(JsonPrefs, EveryKeyOfAFrameIsStoredInOneWriteAndReadBack) {
    {
        auto prefs = open();
        for (int i = 0; i < 256; ++i) prefs->setInt("flag" + std::to_string(i), i % 2);
        prefs->setInt("ITEM1", -7);
        prefs->commit();
        prefs->commit();  // nothing new: no second write
        // Counted while the store is still open, so a write made on closing could not blur the
        // result.
        EXPECT_EQ(storage.writes.size(), 1u);
    }
    auto again = open();
    // 256 flags and ITEM1 make 257 keys.
    EXPECT_EQ(again->all().size(), 257u);
    EXPECT_EQ(again->getInt("flag255"), 1);
    EXPECT_EQ(again->getInt("ITEM1"), -7);
    EXPECT_FALSE(again->has("nothing"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(JsonPrefs, AFullStorageKeepsTheLastWholeCommitAndSaysSoOnce) {
    auto prefs = open();
    prefs->setInt("a", 1);
    prefs->commit();
    EXPECT_TRUE(prefs->canSave());
    storage.writable = false;
    prefs->setInt("a", 2);
    prefs->setInt("b", 3);
    // Five failing commits must give one log line, or a full storage would fill the log frame by
    // frame.
    for (int frame = 0; frame < 5; ++frame) prefs->commit();
    EXPECT_FALSE(prefs->canSave());
    EXPECT_EQ(storage.text, R"({"a":1})");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find("QuotaExceededError"), std::string::npos);
    EXPECT_EQ(prefs->getInt("b"), 3);  // the game goes on with them in memory
    EXPECT_TRUE(prefs->pending());

    storage.writable = true;
    // Nothing was set since the failure, so this commit has to carry the values that were still
    // pending.
    prefs->commit();
    EXPECT_EQ(storage.text, R"({"a":2,"b":3})");
    EXPECT_FALSE(prefs->pending());
    EXPECT_TRUE(prefs->canSave());
    EXPECT_EQ(log.lines.back().text, "the preferences are stored again");
}

TEST_F(JsonPrefs, UnreadableStorageIsToldOnceAndTheGameGoesOnInMemory) {
    storage.readable = false;
    storage.writable = false;
    auto prefs = open();
    EXPECT_FALSE(prefs->canSave());
    prefs->setInt("a", 5);
    prefs->commit();
    prefs->setInt("a", 6);
    prefs->commit();
    EXPECT_EQ(prefs->getInt("a"), 6);
    ASSERT_EQ(log.lines.size(), 2u);  // cannot read, then cannot write: one line each
    EXPECT_NE(log.lines[0].text.find("SecurityError"), std::string::npos);
}

TEST_F(JsonPrefs, ADamagedValueStartsFromNoneAndIsWrittenOver) {
    struct Case {
        const char* stored;
        const char* why;
    };
    // The last two numbers do not fit an int: 4294967296 is 2^32 and would be cut to 0, and
    // 18446744073709551615 is 2^64 - 1 and would turn into -1. They must be reported, not silently
    // converted.
    const Case cases[] = {
        {"{\"a\":1", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"a":"1"})", "\"a\" is not an integer"},
        {R"({"a":1.5})", "\"a\" is not an integer"},
        {R"({"a":4294967296})", "\"a\" is not an integer"},
        {R"({"a":18446744073709551615})", "\"a\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Gives the case a fresh state; otherwise the "{}" and the write recorded by the case
        // before would carry over.
        storage = {};
        storage.present = true;
        storage.text = c.stored;
        log.lines.clear();
        auto prefs = open();
        EXPECT_TRUE(prefs->all().empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find(c.why), std::string::npos) << log.lines[0].text;
        // No key was set, yet this commit must write, so that the damaged text does not return at
        // the next start.
        prefs->commit();
        EXPECT_EQ(storage.text, "{}");
    }
}

TEST_F(JsonPrefs, TheExtremesOfAnIntRoundTrip) {
    {
        auto prefs = open();
        prefs->setInt("low", INT_MIN);
        prefs->setInt("high", INT_MAX);
    }  // committed as the store closes
    auto again = open();
    EXPECT_EQ(again->getInt("low"), INT_MIN);
    EXPECT_EQ(again->getInt("high"), INT_MAX);
}

}  // namespace
}  // namespace vorn::platform
