/*
 * Checks how CSV text becomes typed stage rows: the header is found by its column names, then each
 * later line is read into one row. Three outcomes are kept apart: a row list, a row list with
 * logged errors for bad cells or short lines, and no table at all. A LogCapture in each case is as
 * much a part of the result as the rows, since silence is expected for valid input. The last test
 * runs the parser on the shipped table.
 */
#include "core/records/csv_parser.h"

#include <gtest/gtest.h>

#include <set>

#include "core/records/master_stage_data.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace {

using engine::LogCapture;
using engine::LogType;

struct Range {
    int id, minLevel, maxLevel;
    bool operator==(const Range&) const = default;
};

// Reduces the rows to the three columns under test, so a whole table can be compared at once.
std::vector<Range> Ranges(const std::vector<MasterGame1StageData>& rows) {
    std::vector<Range> out;
    for (const auto& r : rows) out.push_back({r.id, r.minLevel, r.maxLevel});
    return out;
}

// Each text holds the same two rows. A break at the very end must not count as one more, short
// row, and the byte order mark must not become part of the first column's name.
TEST(CsvParserTest, ReadsRowsInFileOrderWhateverTheLineEndings) {
    for (const char* csv : {
             "id,minLevel,maxLevel\n1,1,10\n2,11,999",
             "id,minLevel,maxLevel\r\n1,1,10\r\n2,11,999\r\n",
             "id,minLevel,maxLevel\r1,1,10\r2,11,999\r",
             "id,minLevel,maxLevel\r\n1,1,10\r2,11,999\n",
             "\xEF\xBB\xBFid,minLevel,maxLevel\n1,1,10\n2,11,999\n",  // spreadsheet export
         }) {
        SCOPED_TRACE(csv);
        LogCapture log;
        const auto rows = CsvParser::Parse<MasterGame1StageData>(csv);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(Ranges(*rows), (std::vector<Range>{{1, 1, 10}, {2, 11, 999}}));
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(CsvParserTest, HeaderIsMatchedByNameBelowFreeText) {
    const std::pair<const char*, std::vector<Range>> cases[] = {
        // any order, unknown cells ignored
        {"maxLevel,id,memo,minLevel\n10,1,first,1\n999,2,,11", {{1, 1, 10}, {2, 11, 999}}},
        // a note above the header is neither header nor data
        {"Stage table, game 1\nid,minLevel,maxLevel\n3,5,6", {{3, 5, 6}}},
        // the leftmost of two cells with the same name counts
        {"id,minLevel,maxLevel,id\n4,1,2,99", {{4, 1, 2}}},
        // an empty cell leaves the field at 0
        {"id,minLevel,maxLevel\n5,,20", {{5, 0, 20}}},
        // signs and blanks around numbers are fine
        {"id,minLevel,maxLevel\n+6, 1 ,-1", {{6, 1, -1}}},
    };
    for (const auto& [csv, expected] : cases) {
        SCOPED_TRACE(csv);
        LogCapture log;
        const auto rows = CsvParser::Parse<MasterGame1StageData>(csv);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(Ranges(*rows), expected);
        EXPECT_TRUE(log.Entries().empty());
    }
}

// A cell that can't be read leaves its field at 0 and costs nothing else: the second row still
// gets id 2 and maxLevel 3, although 99999999999 doesn't fit in an int.
TEST(CsvParserTest, BadCellIsLoggedAndTheRowKept) {
    LogCapture log;
    const auto rows =
        CsvParser::Parse<MasterGame1StageData>("id,minLevel,maxLevel\n1,abc,10\n2,99999999999,3");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(Ranges(*rows), (std::vector<Range>{{1, 0, 10}, {2, 0, 3}}));
    ASSERT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(log.Entries()[0].message,
              "Invalid Column Value: MasterGame1StageData.minLevel\n['abc' is not a whole number]");
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "Invalid Column Value: MasterGame1StageData.minLevel\n['99999999999' is "
                     "out of range"));
}

TEST(CsvParserTest, NoTableWithoutAHeaderCellOrData) {
    {
        LogCapture log;
        EXPECT_EQ(CsvParser::Parse<MasterGame1StageData>("id,minLevel\n1,1\n2,3"), std::nullopt);
        // One entry for two data rows: a missing column is reported once, for the header, and not
        // again for each row.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, LogType::Error);
        EXPECT_EQ(log.Entries()[0].message, "Invalid Column Name: MasterGame1StageData.maxLevel");
    }
    // Empty text, or a header with nothing below it, also gives no table, but without an error.
    for (const char* csv : {"", "id,minLevel,maxLevel", "id,minLevel,maxLevel\r\n"}) {
        SCOPED_TRACE(csv);
        LogCapture log;
        EXPECT_EQ(CsvParser::Parse<MasterGame1StageData>(csv), std::nullopt);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(CsvParserTest, ShortRowIsLoggedAndSkipped) {
    LogCapture log;
    const auto rows =
        CsvParser::Parse<MasterGame1StageData>("id,minLevel,maxLevel\n1,1,10\n2,5\n\n3,1,2\n");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(Ranges(*rows), (std::vector<Range>{{1, 1, 10}, {3, 1, 2}}));
    ASSERT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(log.Entries()[0].message,
              "Invalid Row: MasterGame1StageData line 3 has 2 cells, 3 needed");
    EXPECT_EQ(log.Entries()[1].message,
              "Invalid Row: MasterGame1StageData line 4 has 1 cells, 3 needed");

    // When every data row is skipped the result is no table, not an empty list, so callers needn't
    // handle a list without rows.
    LogCapture onlyShort;
    EXPECT_EQ(CsvParser::Parse<MasterGame1StageData>("id,minLevel,maxLevel\n1"), std::nullopt);
    EXPECT_EQ(onlyShort.Count(LogType::Error), 1);
}

// The first row ends in a comma, so it has nine cells and its empty rate3 is a silent 0. In the
// second, "0.5x" is refused whole rather than read as 0.5, and "nan" is refused although it names
// a float value; the exponent form is accepted.
TEST(CsvParserTest, ReadsFloatAndGameSpecificColumns) {
    LogCapture log;
    const auto game2 = CsvParser::Parse<MasterGame2StageData>(
        "id,minLevel,maxLevel,type1,type2,type3,rate1,rate2,rate3\n"
        "7,1,50,1,2,0,0.25,0.75,\n"
        "8,1,50,1,2,3,0.5x,1e-1,nan\n");
    ASSERT_TRUE(game2.has_value());
    ASSERT_EQ(game2->size(), 2u);
    const MasterGame2StageData& a = (*game2)[0];
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.type2, 2);
    EXPECT_FLOAT_EQ(a.rate1, 0.25f);
    EXPECT_FLOAT_EQ(a.rate2, 0.75f);
    EXPECT_EQ(a.rate3, 0.0f);
    const MasterGame2StageData& b = (*game2)[1];
    EXPECT_EQ(b.type3, 3);
    EXPECT_EQ(b.rate1, 0.0f);
    EXPECT_FLOAT_EQ(b.rate2, 0.1f);
    EXPECT_EQ(b.rate3, 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains("Invalid Column Value: MasterGame2StageData.rate1\n['0.5x'"));
    EXPECT_TRUE(log.Contains("Invalid Column Value: MasterGame2StageData.rate3\n['nan'"));

    // The columns stand in reverse, so reading them by position would mix up the fields.
    const auto game4 = CsvParser::Parse<MasterGame4StageData>(
        "obstacleType,controllerId,maxLevel,minLevel,id\n2,3,40,10,1\n");
    ASSERT_TRUE(game4.has_value());
    EXPECT_EQ((*game4)[0].controllerId, 3);
    EXPECT_EQ((*game4)[0].obstacleType, 2);
    EXPECT_EQ((*game4)[0].minLevel, 10);
}

// The shipped table must serve every player level on its own until the other
// mini-games ship theirs.
TEST(CsvParserTest, ShippedGame1TableCoversEveryLevel) {
    const std::filesystem::path oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(WASHDAY_SOURCE_ASSET_DIR);
    const auto text = engine::Assets::LoadText("MasterData/Game1Stage");
    // Put back straight after the load, before any ASSERT can leave the test with the root
    // changed.
    engine::Assets::SetRoot(oldRoot);
    ASSERT_TRUE(text.has_value());
    LogCapture log;
    const auto rows = CsvParser::Parse<MasterGame1StageData>(*text);
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(log.Entries().empty());
    std::set<int> ids;
    for (const auto& row : *rows) {
        // insert reports false in second when the id is already there.
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
        EXPECT_GE(row.id, 1);
        EXPECT_GE(row.minLevel, 1);
        EXPECT_LE(row.maxLevel, 999);
        EXPECT_LE(row.minLevel, row.maxLevel);
    }
    // Both ends of a range are inclusive. Going through every level finds gaps between rows;
    // overlapping rows are allowed.
    for (int level = 1; level <= 999; ++level) {
        const bool covered = std::any_of(rows->begin(), rows->end(), [&](const auto& row) {
            return row.minLevel <= level && level <= row.maxLevel;
        });
        EXPECT_TRUE(covered) << "level " << level;
    }
}

}  // namespace
