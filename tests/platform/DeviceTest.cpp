/*
 * Checks the platform helpers for locales, browser addresses, platform names and files. The locale
 * and address tests run tables of input and expected answer, and a failing row prints its input.
 * The file test works in one temporary folder, and its later steps lean on what the earlier ones
 * left there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Device.h"
#include "platform/Files.h"

namespace vorn::platform {
namespace {

TEST(Device, LanguageFromLocale) {
    // For Chinese, a script in the tag outranks the region: "zh-Hant-CN" stays Traditional
    // although CN alone gives Simplified. A bare "zh" counts as Simplified.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ja_JP.UTF-8", "ja"}, {"ko_KR.UTF-8", "ko"},  {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh-Hant-CN", "zh-Hant"}, {"zh_CN.UTF-8", "zh-Hans"}, {"zh-Hans", "zh-Hans"}, {"zh", "zh-Hans"},
        {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"},   {"C", "en"},              {"POSIX", "en"}, {"", "en"},
    };
    for (auto& [locale, tag] : cases) EXPECT_EQ(languageFromLocale(locale), tag) << locale;
}

TEST(Device, OnlyHttpAddressesGoToTheBrowserAndARefusalSaysWhy) {
    const std::string only = "only http and https addresses are opened", noHost = "the address names no host",
                      space = "the address holds a space", control = "the address holds a control character",
                      direction = "the address holds a character that changes the direction of text",
                      utf8 = "the address is not valid UTF-8";
    // An empty second string means the address is accepted. The bytes c2 85 are a control
    // character in two-byte UTF-8, so a check of single bytes below 0x20 would miss it; c0 af is
    // an overlong form of "/", which UTF-8 forbids.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://example.org/page?a=1", ""}, {"http://example.org", ""}, {"http://a", ""},
        {"HTTPS://EXAMPLE.ORG", ""}, {"Http://example.org", ""}, {"https://例え.jp/ページ", ""},
        {"file:///etc/passwd", only}, {"javascript:alert(1)", only}, {"-https://example.org", only},
        {"", only}, {"https:/example.org", only},
        {"https://", noHost}, {"http:///etc", noHost}, {"https://?q", noHost},
        {"https://example.org/a b", space},
        {"https://example.org/\n--flag", control}, {"https://example.org/\x7f", control},
        {"https://example.org/\xc2\x85", control},
        {"https://example.org/\xe2\x80\xae" "gro.live", direction},  // right-to-left override
        {"https://example.org/\xe2\x81\xa7", direction},            // right-to-left isolate
        {"https://example.org/\xe2\x80\x8f", direction},            // right-to-left mark
        {"https://example.org/\xd8\x9c", direction},                 // Arabic letter mark
        {"https://example.org/\xff", utf8}, {"https://example.org/\xe2\x80", utf8},
        {"https://example.org/\xc0\xaf", utf8},
    };
    for (auto& [url, problem] : cases) {
        EXPECT_EQ(browsableUrlProblem(url), problem) << url;
        EXPECT_EQ(isBrowsableUrl(url), problem.empty()) << url;
    }
    std::string error;
    // Uses an address that must be refused, so the test run starts no browser.
    EXPECT_FALSE(openInSystemBrowser("https://example.org/a b", error));
    EXPECT_EQ(error, "refused to open \"https://example.org/a b\": " + space);
}

TEST(Device, PlatformNames) {
    // Starts from a value that neither accepted name gives, so a parse that left p alone would
    // show.
    Platform p = Platform::Desktop;
    EXPECT_TRUE(parsePlatform("android", p));
    EXPECT_EQ(p, Platform::Android);
    EXPECT_TRUE(parsePlatform("ios", p));
    EXPECT_EQ(platformName(p), "ios");
    EXPECT_FALSE(parsePlatform("Android", p));
}

TEST(Files, WriteFileAtomicReplacesWholeFilesAndReportsFailures) {
    const std::string dir = makeTemporaryFolder("vorn-files-test-");
    ASSERT_FALSE(dir.empty());
    std::string error, text;
    const std::string path = dir + "/shared img.png";
    ASSERT_TRUE(writeFileAtomic(path, {'a', 'b', 'c'}, error)) << error;
    // Shorter than the first content: writing over the old bytes in place would leave "xbc".
    ASSERT_TRUE(writeFileAtomic(path, {'x'}, error)) << error;
    ASSERT_TRUE(readTextFile(path, text, error));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(writeFileAtomic(dir + "/missing/folder/file", {'x'}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_TRUE(makeFolders(dir + "/a/b/c", error));
    // The parent here is the regular file written above, so no folder can be made below it.
    EXPECT_FALSE(makeFolders(path + "/under-a-file", error));
    removeTree(dir);
    struct stat st;
    EXPECT_NE(::stat(dir.c_str(), &st), 0);
}

}  // namespace
}  // namespace vorn::platform
