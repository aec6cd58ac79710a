#include "core/records/stage_table_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "core/records/master_stage_data.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

class StageTableLoaderTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("washday-tables-" + std::to_string(rd()));
        fs::create_directories(root_ / "MasterData");
        before_ = engine::Assets::Root();
        engine::Assets::SetRoot(root_);
        StageTableLoader::ForgetFailures();
    }
    void TearDown() override {
        engine::Assets::SetRoot(before_);
        StageTableLoader::ForgetFailures();
        fs::remove_all(root_);
    }
    void Write(const std::string& text) {
        std::ofstream(root_ / "MasterData" / "Game1Stage.csv", std::ios::binary) << text;
    }
    static std::optional<std::vector<MasterGame1StageData>> Load(bool shipped = true) {
        return StageTableLoader::Load<MasterGame1StageData>("MasterData/Game1Stage", shipped);
    }

    fs::path root_, before_;
};

TEST_F(StageTableLoaderTest, UnusableTableIsReportedOnceNamingTheFileAndNotReadAgain) {
    struct Case {
        const char* name;
        std::function<void(StageTableLoaderTest&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"missing", [](StageTableLoaderTest&) {}, "is missing"},
        {"empty", [](StageTableLoaderTest& t) { t.Write(""); }, "has no usable row"},
        {"header only", [](StageTableLoaderTest& t) { t.Write("id,minLevel,maxLevel\n"); },
         "has no usable row"},
        {"junk", [](StageTableLoaderTest& t) { t.Write(std::string(100000, 'x')); },
         "has no usable row"},
        {"a folder",
         [](StageTableLoaderTest& t) {
             fs::create_directories(t.root_ / "MasterData" / "Game1Stage.csv");
         },
         "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageTableLoader::ForgetFailures();
        fs::remove_all(root_ / "MasterData" / "Game1Stage.csv");
        c.make(*this);
        LogCapture log;
        EXPECT_FALSE(Load());
        const int reported = log.Count(LogType::Error);
        EXPECT_GE(reported, 1);
        for (int draw = 0; draw < 5; ++draw) EXPECT_FALSE(Load());
        EXPECT_EQ(log.Count(LogType::Error), reported);
        EXPECT_TRUE(log.Contains(LogType::Error, "Game1Stage")) << log.Entries()[0].message;
        EXPECT_TRUE(log.Contains(LogType::Error, c.why));
        // Remembered: a table mended mid-run is not read again.
        fs::remove_all(root_ / "MasterData" / "Game1Stage.csv");
        Write("id,minLevel,maxLevel\n1,1,999\n");
        EXPECT_FALSE(Load());
    }
}

TEST_F(StageTableLoaderTest, TableOfAMiniGameNotInTheBuildIsQuietlyAbsent) {
    LogCapture log;
    EXPECT_FALSE(Load(false));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(StageTableLoaderTest, CellErrorsNameTheFileAndLineAndUnreadableRowsAreLeftOut) {
    Write("id,minLevel,maxLevel\n1,1,x\nbad,worse,worst\n3,5,9\n");
    LogCapture log;
    const auto rows = Load();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].id, 3);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "MasterData/Game1Stage.csv line 2: Invalid Column Value: "
                             "MasterGame1StageData.maxLevel\n['x' is not a whole number]"));
    EXPECT_TRUE(log.Contains(LogType::Error, "MasterData/Game1Stage.csv line 3: Invalid Row"));

    Write("id,minLevel\n1,1\n");
    StageTableLoader::ForgetFailures();
    log.Clear();
    EXPECT_FALSE(Load());
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "MasterData/Game1Stage.csv: Invalid Column Name: MasterGame1StageData.maxLevel"));
}

}  // namespace
