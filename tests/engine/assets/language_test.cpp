#include "engine/assets/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace {

using engine::Language;

class LanguageTest : public ::testing::Test {
  protected:
    // One folder per test: ctest runs the tests of this file side by side.
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) /
        ("language_test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path oldRoot = engine::Assets::Root();

    void SetUp() override {
        std::filesystem::remove_all(root);
        for (const char* file : {"Textures/Captions/great.png", "Textures/Captions/ja/great.png"}) {
            std::filesystem::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "x";
        }
        engine::Assets::SetRoot(root);
    }
    void TearDown() override {
        Language::SetCurrent(std::string(Language::ENGLISH));
        engine::Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
};

TEST_F(LanguageTest, APictureIsTakenInTheCurrentLanguageWhereItHasACopy) {
    struct Case {
        const char* language;
        const char* asked;
        const char* found;
    } cases[] = {
        {"en", "Textures/Captions/great", "Textures/Captions/great"},
        {"ja", "Textures/Captions/great", "Textures/Captions/ja/great"},
        {"es", "Textures/Captions/great", "Textures/Captions/great"},  // no Spanish copy
        {"ja", "Textures/Captions/nice", "Textures/Captions/nice"},    // none at all
    };
    for (const Case& c : cases) {
        Language::SetCurrent(c.language);
        EXPECT_EQ(Language::LocalizedAssetPath(c.asked), c.found) << c.language << " " << c.asked;
    }
}

TEST_F(LanguageTest, AnEmptyCodeMeansEnglish) {
    Language::SetCurrent("");
    EXPECT_EQ(Language::Current(), "en");
}

// The desktop's pick: the locale of the first of LC_ALL, LC_MESSAGES and
// LANG that is set, then its language if we have it, else English.
TEST(LanguagePickTest, TheDesktopTakesTheLocaleThatDecidesMessages) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* picked;
    } cases[] = {
        {"nothing set", {}, "en"},
        {"LANG Japanese with region and code set", {{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {"LANG Spanish of Mexico", {{"LANG", "es_MX"}}, "es"},
        {"LANG with a modifier", {{"LANG", "es_ES@euro"}}, "es"},
        {"LANG upper case", {{"LANG", "JA_JP"}}, "ja"},
        {"LANG bare language", {{"LANG", "es"}}, "es"},
        {"LANG English of India", {{"LANG", "en_IN.UTF-8"}}, "en"},
        {"C locale", {{"LANG", "C"}}, "en"},
        {"POSIX locale", {{"LANG", "POSIX"}}, "en"},
        {"C with UTF-8", {{"LANG", "C.UTF-8"}}, "en"},
        {"unsupported French", {{"LANG", "fr_FR.UTF-8"}}, "en"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "es_ES"}}, "ja"},
        {"LC_ALL over both",
         {{"LC_ALL", "es_AR.UTF-8"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US"}},
         "es"},
        // The first one set decides, even when we don't have its language.
        {"LC_ALL unsupported wins", {{"LC_ALL", "de_DE"}, {"LANG", "ja_JP"}}, "en"},
        {"LC_ALL C wins", {{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        {"other categories don't count", {{"LC_CTYPE", "ja_JP.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Language::Pick(Language::LocalePreferences(getenv)), c.picked) << c.name;
    }
}

// The browser's pick: the first of the player's languages that we have.
TEST(LanguagePickTest, TheBrowserTakesTheFirstSupportedPreference) {
    struct Case {
        std::vector<std::string> preferred;
        const char* picked;
    } cases[] = {
        {{}, "en"},
        {{"ja"}, "ja"},
        {{"es-419"}, "es"},
        {{"fr-FR", "es-MX", "ja"}, "es"},
        {{"de", "ja-JP", "en-US"}, "ja"},
        {{"en-GB", "ja"}, "en"},
        {{"zh-Hans-CN", "ko"}, "en"},
        {{"", "ja"}, "ja"},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const std::string& tag : c.preferred) list += tag + " ";
        EXPECT_EQ(Language::Pick(c.preferred), c.picked) << "[" << list << "]";
    }
}

}  // namespace
