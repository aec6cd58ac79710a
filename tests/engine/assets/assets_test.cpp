// The asset store's lookups: names without extensions, found through a
// listing of each folder that still sees files added or removed while the
// game runs.
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::Assets;

class AssetsTest : public ::testing::Test {
  protected:
    // One folder per test: ctest runs them side by side.
    fs::path root = fs::path(::testing::TempDir()) /
                    ("assets_test_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path oldRoot = Assets::Root();

    void SetUp() override {
        fs::remove_all(root);
        Write("Data/table.csv", "a,b");
        Write("Data/table.png", "picture");
        Write("Data/notes.txt", "hello");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot);
        fs::remove_all(root);
    }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

TEST_F(AssetsTest, ANameFindsItsFileByTheFirstKnownExtension) {
    EXPECT_EQ(Assets::Resolve("Data/table"), root / "Data/table.csv");
    EXPECT_EQ(Assets::LoadText("Data/notes"), "hello");
    EXPECT_EQ(Assets::LoadText("Data/notes.txt"), "hello");  // the full name works too
    EXPECT_FALSE(Assets::Resolve("Data/none"));
    EXPECT_FALSE(Assets::Resolve("Data"));  // a folder is no asset
    EXPECT_FALSE(Assets::Resolve("../" + root.filename().string() + "/Data/table"));
    EXPECT_FALSE(Assets::Resolve((root / "Data/table").string()));
}

TEST_F(AssetsTest, FilesAddedAfterAMissAreFound) {
    EXPECT_FALSE(Assets::Exists("Data/late"));
    EXPECT_FALSE(Assets::Exists("Later/first"));
    Write("Data/late.json", "{}");
    Write("Later/first.txt", "one");
    EXPECT_EQ(Assets::LoadText("Data/late"), "{}");
    EXPECT_EQ(Assets::LoadText("Later/first"), "one");
    // A second file in a folder listed since.
    Write("Later/second.txt", "two");
    EXPECT_TRUE(Assets::Exists("Later/second"));
}

TEST_F(AssetsTest, FilesRemovedAfterAHitAreMissing) {
    ASSERT_EQ(Assets::LoadText("Data/notes"), "hello");
    ASSERT_TRUE(Assets::Exists("Data/table"));
    fs::remove(root / "Data/notes.txt");
    fs::remove(root / "Data/table.csv");
    EXPECT_FALSE(Assets::LoadText("Data/notes"));
    EXPECT_EQ(Assets::LoadText("Data/table"), "picture");  // the file of the same name left
    ASSERT_TRUE(Assets::Exists("Data/table"));
    fs::remove(root / "Data/table.png");
    EXPECT_FALSE(Assets::Exists("Data/table"));
}

}  // namespace
