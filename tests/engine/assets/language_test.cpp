#include "engine/assets/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"

namespace {

using engine::Language;

class LanguageTest : public ::testing::Test {
  protected:
    std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "language_test";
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

}  // namespace
