#pragma once
// Stage rows of the five mini-games' tables ("MasterData/Game1Stage" ..
// "MasterData/Game5Stage"). Every field starts at 0; the described field list
// is also the order in which the CSV parser looks for the header cells.
#include <boost/describe/class.hpp>
#include <optional>
#include <string>

// Catch the laundry.
struct MasterGame1StageData {
    int id = 0;        // stage id, stored in SaveData.stageId
    int minLevel = 0;  // lowest player level that may draw this stage (inclusive)
    int maxLevel = 0;  // highest player level that may draw this stage (inclusive)
};
BOOST_DESCRIBE_STRUCT(MasterGame1StageData, (), (id, minLevel, maxLevel))

// Mix the detergent: up to three detergents and their target shares.
struct MasterGame2StageData {
    // The detergent kinds a row may name: 0 (no detergent) to KIND_COUNT - 1,
    // the places in the mix game's catalogue (which checks that it has as many).
    static constexpr int KIND_COUNT = 6;

    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
    int type1 = 0;
    int type2 = 0;
    int type3 = 0;
    float rate1 = 0;
    float rate2 = 0;
    float rate3 = 0;
};
BOOST_DESCRIBE_STRUCT(MasterGame2StageData, (),
                      (id, minLevel, maxLevel, type1, type2, type3, rate1, rate2, rate3))
// What is wrong with a row that converted: a kind outside the catalogue or a
// negative share. Nothing when the row can be played.
std::optional<std::string> Game2StageRowProblem(const MasterGame2StageData& row);

// Iron the laundry.
struct MasterGame3StageData {
    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
};
BOOST_DESCRIBE_STRUCT(MasterGame3StageData, (), (id, minLevel, maxLevel))

// Throw the hanger: which controller layout and obstacle set the stage uses.
struct MasterGame4StageData {
    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
    int controllerId = 0;
    int obstacleType = 0;
};
BOOST_DESCRIBE_STRUCT(MasterGame4StageData, (),
                      (id, minLevel, maxLevel, controllerId, obstacleType))

// Remove the stains: how many stains the garment gets and how big they are
// (brush scales, a share of the stain layer's size).
struct MasterGame5StageData {
    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
    int stainsNum = 0;
    float stainsScaleMin = 0;
    float stainsScaleMax = 0;
};
BOOST_DESCRIBE_STRUCT(MasterGame5StageData, (),
                      (id, minLevel, maxLevel, stainsNum, stainsScaleMin, stainsScaleMax))
