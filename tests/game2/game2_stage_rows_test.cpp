// A stage row the mix game can't play (a detergent kind its catalogue lacks,
// a negative share) is a content fault: it is reported once, when the table is
// read, with the file and line, and left out; the visit never meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "game2/game2_fixture.h"

namespace {

namespace fs = std::filesystem;

class Game2StageRowsTest : public Game2Fixture {
  protected:
    fs::path before;

    // The shipped assets, with this Game2Stage table in place of the shipped one.
    void ShipTable(const std::string& csv) {
        before = engine::Assets::Root();
        const fs::path assets = dataDir / "assets";
        fs::create_directories(assets / "MasterData");
        for (const fs::directory_entry& e : fs::directory_iterator(before))
            if (e.path().filename() != "MasterData")
                fs::create_directory_symlink(e.path(), assets / e.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(before / "MasterData"))
            if (e.path().filename() != "Game2Stage.csv")
                fs::create_symlink(e.path(), assets / "MasterData" / e.path().filename());
        std::ofstream(assets / "MasterData" / "Game2Stage.csv") << csv;
        engine::Assets::SetRoot(assets);
    }
    void TearDown() override {
        if (!before.empty()) engine::Assets::SetRoot(before);
        Game2Fixture::TearDown();
    }
    size_t Errors(const std::string& text) const {
        size_t n = 0;
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Error && e.message.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Game2StageRowsTest, AnUnplayableRowIsReportedOnceAtLoadWithItsLineAndLeftOut) {
    ShipTable(
        "id,minLevel,maxLevel,type1,type2,type3,rate1,rate2,rate3\n"
        "0,0,0,1,2,0,0.5,0.5,0\n"
        "1,1,999,99,0,0,1,0,0\n"
        "2,1,999,1,2,0,-0.5,1.5,0\n"
        "3,1,999,-1,0,0,1,0,0\n");
    Enter(1);
    StartMixing();
    Pour(0, 1.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(Errors("Game2Stage.csv line 3: Invalid Row: MasterGame2StageData line 3: type1 is "
                     "99, not a detergent kind (0 to 5); left out"),
              1u);
    EXPECT_EQ(Errors("Game2Stage.csv line 4: Invalid Row: MasterGame2StageData line 4: rate1 is "
                     "-0.5; a share can't be negative; left out"),
              1u);
    EXPECT_EQ(Errors("Game2Stage.csv line 5: Invalid Row"), 1u);
    EXPECT_EQ(Errors("Detergent kind not in the catalogue"), 0u) << "the visit never met kind 99";
    // Stage 1 was left out: the visit plays the fallback row.
    EXPECT_EQ(data->TypeOf(0), 1);
    EXPECT_EQ(data->TypeOf(1), 2);
}

}  // namespace
