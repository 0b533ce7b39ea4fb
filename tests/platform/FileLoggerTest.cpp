/*
 * Runs the file logger against real temporary folders and reads back what it wrote. The tests
 * cover the form and escaping of a line, rotation by size, the handling of a file left by an
 * earlier run, and the copy on stderr. Where the log file is checked after logging, most tests
 * first let the logger go out of scope, so that it is closed before its file is read.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileLogger.h"
#include "platform/Files.h"

namespace vorn::platform {
namespace {

using engine::LogLevel;

// Owns a fresh folder and removes it with its contents at the end of the scope. Declare it before
// the logger that writes there, so that the logger is destroyed first.
class TempFolder {
public:
    TempFolder() : path(makeTemporaryFolder("vorn-log-test-")) {}
    ~TempFolder() { removeTree(path); }
    const std::string path;
};

// A file that cannot be opened gives no lines instead of an error; the stderr test relies on this
// when it expects 0 lines from a log that could not be made.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sends fd 2 to a file while it lives.
class StderrCapture {
public:
    // Keeps a duplicate of the real stderr before fd 2 is redirected. The body must use _path,
    // because the parameter has been moved from.
    explicit StderrCapture(std::string path) : _path(std::move(path)), _saved(::dup(STDERR_FILENO)) {
        const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    // Puts the real stderr back before reading, so what is printed after this call, such as a test
    // failure, no longer goes to the file.
    std::vector<std::string> lines() {
        restore();
        return readLines(_path);
    }

private:
    void restore() {
        // A value of -1 marks stderr as already restored. The destructor runs this again after
        // lines(), and a second close could hit a descriptor that has since been reused.
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
        _saved = -1;
    }
    std::string _path;
    int _saved;
};

TEST(FileLogger, OneLinePerMessageWithTimeAndLevel) {
    struct Case {
        LogLevel level;
        std::string text, written;
    };
    // A backslash in the message is doubled, so the typed characters \n stay distinct from an
    // escaped newline. The NUL case passes its length, 3 + 1 + 4 = 8, because a plain C string
    // would end at the NUL.
    const std::vector<Case> cases = {
        {LogLevel::Info, "scene room loaded", "info scene room loaded"},
        {LogLevel::Warning, "two\nlines", "warning two\\nlines"},
        {LogLevel::Error, "crlf\r\n", "error crlf\\r\\n"},
        {LogLevel::Info, "tab\there", "info tab\\there"},
        {LogLevel::Info, "a\\n is not a newline", "info a\\\\n is not a newline"},
        {LogLevel::Info, "\x1b[2Jclear screen", "info \\x1b[2Jclear screen"},
        {LogLevel::Info, std::string("nul\0byte", 8), "info nul\\x00byte"},
        {LogLevel::Info, "ключ 鍵", "info ключ 鍵"},
    };
    TempFolder tmp;
    const std::time_t before = std::time(nullptr);
    {
        FileLogger logger(tmp.path + "/logs");  // made when missing
        for (const Case& c : cases) logger.log(c.level, c.text);
    }
    const std::time_t after = std::time(nullptr);

    const auto lines = readLines(tmp.path + "/logs/vorn.log");
    // Equal counts also prove that no message was split over two lines, and keep lines[i] in range
    // below.
    ASSERT_EQ(lines.size(), cases.size());
    const std::regex shape(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) (.*))");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
        EXPECT_EQ(m[7].str(), cases[i].written);
        std::tm local{};
        local.tm_year = std::stoi(m[1]) - 1900;
        local.tm_mon = std::stoi(m[2]) - 1;
        local.tm_mday = std::stoi(m[3]);
        local.tm_hour = std::stoi(m[4]);
        local.tm_min = std::stoi(m[5]);
        local.tm_sec = std::stoi(m[6]);
        // Lets mktime work out whether daylight saving applies; a fixed 0 could put the stamp an
        // hour off in summer.
        local.tm_isdst = -1;
        const std::time_t stamped = std::mktime(&local);
        EXPECT_GE(stamped, before) << lines[i];
        EXPECT_LE(stamped, after) << lines[i];
    }
}

TEST(FileLogger, RotatesToOneOldFileAndLosesNoRecentLine) {
    TempFolder tmp;
    // A line such as "info message 12" takes 36 bytes with its time and newline, so a file holds
    // about 11. The 60 messages come to about 2150 bytes, far beyond two files of 400, which
    // forces several rotations.
    constexpr std::uintmax_t kLimit = 400;
    constexpr int kMessages = 60;
    {
        FileLogger logger(tmp.path, false, kLimit);
        for (int i = 0; i < kMessages; ++i) logger.log(LogLevel::Info, "message " + std::to_string(i));
    }
    const std::string log = tmp.path + "/vorn.log";
    EXPECT_LE(std::filesystem::file_size(log), kLimit);
    EXPECT_LE(std::filesystem::file_size(log + ".1"), kLimit);
    EXPECT_FALSE(std::filesystem::exists(log + ".2"));

    // The old file then the current one hold an unbroken run of the latest messages.
    auto lines = readLines(log + ".1");
    for (auto& line : readLines(log)) lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    // If 16 lines survive, first is 60 - 16 = 44, and the lines must run from message 44 to 59
    // without a gap.
    const int first = kMessages - static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string tail = " info message " + std::to_string(first + static_cast<int>(i));
        // Without this check the subtraction in the next line could wrap around on a short line.
        ASSERT_GE(lines[i].size(), tail.size());
        EXPECT_EQ(lines[i].substr(lines[i].size() - tail.size()), tail);
    }
}

TEST(FileLogger, AnEarlierRunsFileIsContinuedOrRotatedByItsSize) {
    struct Case {
        std::size_t existingBytes;
        std::size_t expectedLines;  // in vorn.log afterwards
        bool rotated;
    };
    // With a limit of 300, the 10-byte file is continued and ends with its old line and the new
    // one. The 500-byte file is moved to ".1", leaving the new line alone.
    const Case cases[] = {{10, 2, false}, {500, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existingBytes);
        TempFolder tmp;
        const std::string log = tmp.path + "/vorn.log";
        // One line of exactly existingBytes bytes, newline included. The temporary stream closes
        // at the end of the statement, so the bytes are in the file before the logger looks at its
        // size.
        std::ofstream(log) << std::string(c.existingBytes - 1, 'o') << '\n';
        {
            FileLogger logger(tmp.path, false, 300);
            logger.log(LogLevel::Info, "new run");
        }
        EXPECT_EQ(readLines(log).size(), c.expectedLines);
        ASSERT_EQ(std::filesystem::exists(log + ".1"), c.rotated);
        if (c.rotated) {
            EXPECT_EQ(std::filesystem::file_size(log + ".1"), c.existingBytes);
        }
    }
}

TEST(FileLogger, StderrGetsACopyWhenAskedOrWhenThereIsNoFile) {
    struct Case {
        const char* name;
        bool alsoToStderr, folderUsable;
        std::size_t fileLines, stderrLines;
    };
    const Case cases[] = {
        {"file only", false, true, 1, 0},
        {"file and stderr", true, true, 1, 1},
        {"no usable folder", false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        std::string folder = tmp.path + "/logs";
        // A regular file under the folder's name keeps the logger from making or using that
        // folder.
        if (!c.folderUsable) std::ofstream(folder) << "a file, not a folder";
        std::vector<std::string> err;
        {
            // Must come before the logger, whose complaint about an unusable folder is expected
            // ahead of the first message.
            StderrCapture capture(tmp.path + "/stderr.txt");
            FileLogger logger(folder, c.alsoToStderr);
            logger.log(LogLevel::Error, "door jammed");
            err = capture.lines();
        }
        std::size_t copies = 0;
        for (auto& line : err) copies += line.find(" error door jammed") != std::string::npos;
        EXPECT_EQ(copies, c.stderrLines);
        if (!c.folderUsable) {
            ASSERT_FALSE(err.empty());
            EXPECT_NE(err.front().find("cannot"), std::string::npos) << "the reason is given";
        }
        EXPECT_EQ(readLines(folder + "/vorn.log").size(), c.fileLines);
    }
}

}  // namespace
}  // namespace vorn::platform
