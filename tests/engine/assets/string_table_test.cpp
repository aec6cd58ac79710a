#include "engine/assets/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/log/log.h"

namespace {

using engine::Language;
using engine::StringTable;

// Tables written for the test in a folder of their own.
class StringTableTest : public ::testing::Test {
  protected:
    // One folder per test: ctest runs the tests of this file side by side.
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) /
        ("string_table_test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path oldRoot = engine::Assets::Root();

    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Text");
        Write("en", R"({"hello": "Hello", "level": "LEVEL {level}", "english.only": "Only here"})");
        Write("ja", R"({"hello": "こんにちは", "level": "レベル {level}"})");
        engine::Assets::SetRoot(root);
        StringTable::Reset();
    }
    void TearDown() override {
        Language::SetCurrent(std::string(Language::ENGLISH));
        engine::Assets::SetRoot(oldRoot);
        StringTable::Reset();
        std::filesystem::remove_all(root);
    }
    void Write(const char* language, const char* json) {
        std::ofstream(root / "Text" / (std::string(language) + ".json")) << json;
    }
    static int WarningsNaming(const engine::LogCapture& log, const std::string& id) {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            if (e.type == engine::LogType::Warning && e.message.find(id) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(StringTableTest, TheCurrentLanguagesTextIsShownWithItsPlaceholdersFilled) {
    engine::LogCapture log;
    Language::SetCurrent("ja");
    EXPECT_EQ(engine::Tr("hello"), "こんにちは");
    EXPECT_EQ(engine::Tr("level", {{"level", "12"}}), "レベル 12");
    Language::SetCurrent("en");
    EXPECT_EQ(engine::Tr("hello"), "Hello");
    EXPECT_EQ(engine::Tr("level", {{"level", "3"}}), "LEVEL 3");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(StringTableTest, AMissingTextFallsBackToEnglishWithOneWarningNamingIt) {
    engine::LogCapture log;
    Language::SetCurrent("ja");
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(engine::Tr("english.only"), "Only here");
    EXPECT_EQ(WarningsNaming(log, "english.only"), 1) << "once per id, not per frame";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "english.only is missing in ja"));

    // Missing in English too: the id itself shows, again with one warning.
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(engine::Tr("no.such.text"), "no.such.text");
    EXPECT_EQ(WarningsNaming(log, "no.such.text"), 1);
    Language::SetCurrent("en");
    EXPECT_EQ(engine::Tr("no.such.text"), "no.such.text");
    EXPECT_EQ(WarningsNaming(log, "no.such.text"), 1) << "once per id";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
}

TEST_F(StringTableTest, ALanguageWithoutATableShowsEnglish) {
    engine::LogCapture log;
    Language::SetCurrent("es");  // no es.json here
    EXPECT_EQ(engine::Tr("hello"), "Hello");
    EXPECT_EQ(engine::Tr("hello"), "Hello");
    EXPECT_EQ(WarningsNaming(log, "hello"), 1);
}

TEST_F(StringTableTest, ABrokenTableCountsAsEmpty) {
    Write("ja", R"({"hello": 5, "level": "レベル {level}")");  // cut short
    StringTable::Reset();
    engine::LogCapture log;
    Language::SetCurrent("ja");
    EXPECT_EQ(engine::Tr("level", {{"level", "1"}}), "LEVEL 1");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Text/ja is not a JSON object"));
}

TEST(StringTableFillTest, OnlyNamedPlaceholdersAreReplaced) {
    struct Case {
        const char* text;
        const char* filled;
    } cases[] = {
        {"LEVEL {level}", "LEVEL 7"},         {"{percent}%", "50%"},
        {"{level}/{level}", "7/7"},           {"{unknown} stays", "{unknown} stays"},
        {"a { brace", "a { brace"},           {"{{level}}", "{7}"},
        {"no placeholder", "no placeholder"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringTable::Fill(c.text, {{"level", "7"}, {"percent", "50"}}), c.filled)
            << c.text;
}

// The tables that ship: every language has every English text, each with
// the same placeholders and markup, and no text of its own.
TEST(ShippedStringTableTest, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    StringTable::Reset();
    const auto english = StringTable::Entries("en");
    ASSERT_GT(english.size(), 40u);
    const std::regex marks(R"(\{[a-z_]+\}|<[^>]+>)");
    auto marksOf = [&](const std::string& text) {
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), marks);
             it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    for (std::string_view language : Language::SUPPORTED) {
        const auto entries = StringTable::Entries(language);
        std::map<std::string, std::string> texts(entries.begin(), entries.end());
        for (const auto& [id, text] : english) {
            auto it = texts.find(id);
            if (it == texts.end()) {
                ADD_FAILURE() << language << " has no " << id;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << language << " " << id;
            EXPECT_EQ(marksOf(it->second), marksOf(text)) << language << " " << id;
            texts.erase(it);
        }
        for (const auto& [id, text] : texts)
            ADD_FAILURE() << language << " has " << id << ", which English lacks";
    }
    StringTable::Reset();
}

}  // namespace
