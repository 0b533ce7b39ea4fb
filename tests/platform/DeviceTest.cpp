#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Device.h"
#include "platform/Files.h"

namespace vorn::platform {
namespace {

TEST(Device, LanguageFromLocale) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ja_JP.UTF-8", "ja"}, {"ko_KR.UTF-8", "ko"},  {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh-Hant-CN", "zh-Hant"}, {"zh_CN.UTF-8", "zh-Hans"}, {"zh-Hans", "zh-Hans"}, {"zh", "zh-Hans"},
        {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"},   {"C", "en"},              {"POSIX", "en"}, {"", "en"},
    };
    for (auto& [locale, tag] : cases) EXPECT_EQ(languageFromLocale(locale), tag) << locale;
}

TEST(Device, OnlyHttpAddressesGoToTheBrowser) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/page?a=1", true}, {"http://example.org", true},
        {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
        {"https://", false},                    {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false}, {"-https://example.org", false},
        {"", false},                            {"HTTPS://EXAMPLE.ORG", false},
    };
    for (auto& [url, ok] : cases) EXPECT_EQ(isBrowsableUrl(url), ok) << url;
    std::string error;
    EXPECT_FALSE(openInSystemBrowser("file:///etc/passwd", error));
    EXPECT_NE(error.find("only http and https"), std::string::npos);
}

TEST(Device, PlatformNames) {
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
    ASSERT_TRUE(writeFileAtomic(path, {'x'}, error)) << error;
    ASSERT_TRUE(readTextFile(path, text, error));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(writeFileAtomic(dir + "/missing/folder/file", {'x'}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_TRUE(makeFolders(dir + "/a/b/c", error));
    EXPECT_FALSE(makeFolders(path + "/under-a-file", error));
    removeTree(dir);
    struct stat st;
    EXPECT_NE(::stat(dir.c_str(), &st), 0);
}

}  // namespace
}  // namespace vorn::platform
