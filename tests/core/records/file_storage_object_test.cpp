#include "core/records/file_storage_object.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>

#include "core/records/crypto_util.h"
#include "core/records/json_util.h"
#include "core/records/master_stage_data.h"
#include "core/records/option_data.h"
#include "core/records/save_data.h"
#include "core/records/save_failure.h"
#include "engine/log/log.h"
#include "records_test_support.h"

namespace test_records {

// A record stored under a folder, and one that deletes an unreadable text.
class FolderRecord : public template_::FileStorageObject<FolderRecord> {
  public:
    FolderRecord() : FileStorageObject("profiles") {}
    int value = 0;
};
BOOST_DESCRIBE_STRUCT(FolderRecord, (), (value))

class ResettingRecord : public template_::FileStorageObject<ResettingRecord> {
  public:
    int value = 0;

  protected:
    bool IsReset() override { return true; }
};
BOOST_DESCRIBE_STRUCT(ResettingRecord, (), (value))

}  // namespace test_records

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::SaveStore;
using template_::OptionData;
using template_::SaveData;

// HMAC-SHA256 with key "Hq3vRw8Z" over the class names, computed with
// `openssl dgst -sha256 -hmac Hq3vRw8Z` and checked with python's hmac module.
constexpr const char* SAVE_DATA_KEY =
    "76f88edf4bcf7ff6a62258eff3c13e783646b70ce0345980e4732d99d12e9050";
constexpr const char* OPTION_DATA_KEY =
    "701000273e1085cffc23bd2455ad0ab6e702bfff8ebdebf2fac997e5f14f0596";

TEST(RecordKeyTest, KeysAreTheHmacOfTheClassName) {
    EXPECT_EQ(CryptoUtil::SHA256Hash("SaveData", "Hq3vRw8Z"), SAVE_DATA_KEY);
    if (SaveData::SECRET_KEY != "Hq3vRw8Z") GTEST_SKIP() << "built with another record key";
    EXPECT_EQ(SaveData().FileName, SAVE_DATA_KEY);
    EXPECT_EQ(OptionData().FileName, OPTION_DATA_KEY);
    const std::regex hex64("[0-9a-f]{64}");
    EXPECT_TRUE(std::regex_match(test_records::ResettingRecord().FileName, hex64));
    EXPECT_EQ(test_records::FolderRecord().FileName,
              "profiles/" + CryptoUtil::SHA256Hash("FolderRecord", SaveData::SECRET_KEY));
}

class RecordTest : public TempSaveStoreTest {
  protected:
    static void StoreRaw(const std::string& key, const std::string& text) {
        SaveStore::Default().Save(key, text);
    }
    static std::optional<std::string> StoredText(const std::string& key) {
        return SaveStore::Default().Load(key);
    }
};

TEST_F(RecordTest, FirstStartLoadsNothingAndKeepsFreshValues) {
    LogCapture log;
    SaveData save;
    EXPECT_FALSE(save.Load());
    EXPECT_FALSE(save.IsExist());
    EXPECT_EQ(save.level, 1);
    EXPECT_EQ(save.gameType, 0);
    EXPECT_EQ(save.stageId, 0);
    EXPECT_FALSE(save.isCleared);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RecordTest, SaveAndLoadRoundTripThroughTheDatabase) {
    SaveData save;
    save.level = 7;
    save.gameType = 3;
    save.stageId = 12;
    save.isCleared = true;
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(StoredText(save.FileName),
              R"({"level":7,"gameType":3,"stageId":12,"isCleared":true})");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "save.db"));

    // A new connection sees it, as the next run would.
    SaveStore::SetDataDir(dir_);
    SaveData loaded;
    EXPECT_TRUE(loaded.IsExist());
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.level, 7);
    EXPECT_EQ(loaded.gameType, 3);
    EXPECT_EQ(loaded.stageId, 12);
    EXPECT_TRUE(loaded.isCleared);

    // The two records live side by side under their own keys.
    OptionData option;
    option.isMuteSe = true;
    ASSERT_TRUE(option.Save());
    OptionData optionLoaded;
    ASSERT_TRUE(optionLoaded.Load());
    EXPECT_FALSE(optionLoaded.isMuteBgm);
    EXPECT_TRUE(optionLoaded.isMuteSe);
    EXPECT_TRUE(SaveData().Load());

    loaded.Init();
    EXPECT_EQ(loaded.level, 1);
    EXPECT_EQ(loaded.gameType, 0);
    EXPECT_FALSE(loaded.isCleared);
}

TEST_F(RecordTest, UnreadableTextIsLoggedAndTheValuesStay) {
    const char* bad[] = {
        "not json",
        "{\"level\":7,",
        "[1,2,3]",
        "{\"level\":\"7\"}",
        "{\"isCleared\":2}",
        "{\"level\":7.5}",
        "{\"level\":4294967297}",
        "{\"level\":7,\"stageId\":null}",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        SaveData save;
        StoreRaw(save.FileName, text);
        save.level = 5;
        save.gameType = 2;
        LogCapture log;
        EXPECT_FALSE(save.Load());
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(save.level, 5);
        EXPECT_EQ(save.gameType, 2);
        EXPECT_EQ(StoredText(save.FileName), text);  // left for inspection
        EXPECT_EQ(StoredText(save.FileName + ".unreadable"), text);
        SaveStore::Default().Delete(save.FileName + ".unreadable");
    }

    OptionData option;
    StoreRaw(option.FileName, "{broken");
    LogCapture log;
    EXPECT_FALSE(option.Load());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_FALSE(option.isMuteBgm);
    EXPECT_FALSE(option.isMuteSe);
}

TEST_F(RecordTest, LoadTakesOnlyTheRecordsOwnFields) {
    SaveData save;
    const std::string key = save.FileName;
    StoreRaw(key, R"({"FileName":"elsewhere","level":9,"unknown":[1],"isCleared":true})");
    save.gameType = 4;
    ASSERT_TRUE(save.Load());
    EXPECT_EQ(save.FileName, key);
    EXPECT_EQ(save.level, 9);
    EXPECT_TRUE(save.isCleared);
    EXPECT_EQ(save.gameType, 0);  // absent in the text: the fresh record's value
}

TEST_F(RecordTest, DeleteRemovesTheKey) {
    OptionData option;
    option.isMuteBgm = true;
    ASSERT_TRUE(option.Save());
    EXPECT_TRUE(option.IsExist());
    option.Delete();
    EXPECT_FALSE(option.IsExist());
    OptionData fresh;
    EXPECT_FALSE(fresh.Load());
    EXPECT_FALSE(fresh.isMuteBgm);
}

TEST_F(RecordTest, ResetHookDeletesAnUnreadableRecordQuietly) {
    test_records::ResettingRecord record;
    StoreRaw(record.FileName, "garbage");
    LogCapture log;
    EXPECT_FALSE(record.Load());
    EXPECT_FALSE(record.IsExist());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RecordTest, UnreadableProgressSurvivesTheNextSave) {
    SaveData save;
    const std::string text = "{\"level\":42,\"gameType\":3,\"stageId\":\"twelve\"}";
    StoreRaw(save.FileName, text);
    LogCapture log;
    EXPECT_FALSE(save.Load());
    save.Save();  // the progression saves a fresh level 1 over it
    EXPECT_EQ(StoredText(save.FileName + ".unreadable"), text);
    EXPECT_TRUE(log.Contains(LogType::Warning, ".unreadable"));

    // A second, different unreadable text does not replace the first copy.
    StoreRaw(save.FileName, "garbage");
    EXPECT_FALSE(save.Load());
    EXPECT_FALSE(save.Load());  // kept once, not once per load
    EXPECT_EQ(StoredText(save.FileName + ".unreadable"), text);
    EXPECT_EQ(StoredText(save.FileName + ".unreadable-1"), "garbage");
    EXPECT_EQ(StoredText(save.FileName + ".unreadable-2"), std::nullopt);
}

TEST_F(RecordTest, NearEnoughFieldTypesAreRead) {
    SaveData save;
    StoreRaw(save.FileName, "{\"level\":42.0,\"gameType\":3,\"stageId\":12.0,\"isCleared\":1}");
    ASSERT_TRUE(save.Load());
    EXPECT_EQ(save.level, 42);
    EXPECT_EQ(save.stageId, 12);
    EXPECT_TRUE(save.isCleared);
    StoreRaw(save.FileName, "{\"isCleared\":0}");
    ASSERT_TRUE(save.Load());
    EXPECT_FALSE(save.isCleared);
}

TEST_F(RecordTest, SavesWhileSavingIsOffAreReportedAndKeptForTheRun) {
    { std::ofstream blocker(dir_.parent_path() / (dir_.filename().string() + "-file")); }
    SaveStore::SetDataDir(dir_.parent_path() / (dir_.filename().string() + "-file") / "data");
    LogCapture log;
    SaveData save;
    save.level = 3;
    EXPECT_FALSE(save.Save());
    EXPECT_TRUE(SaveStore::Default().IsSavingOff());
    SaveData again;
    EXPECT_TRUE(again.Load());  // the run goes on from the level it reached
    EXPECT_EQ(again.level, 3);
    EXPECT_TRUE(again.IsExist());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot create data folder"));
    std::filesystem::remove(dir_.parent_path() / (dir_.filename().string() + "-file"));
}

TEST_F(RecordTest, CorruptSaveFileStartsAFreshStore) {
    std::filesystem::create_directories(dir_);
    {
        std::ofstream out(dir_ / "save.db", std::ios::binary);
        for (int i = 0; i < 400; ++i) out << "definitely not a database ";
    }
    LogCapture log;
    OptionData option;
    EXPECT_FALSE(option.Load());
    EXPECT_FALSE(option.IsExist());
    option.Init();
    EXPECT_TRUE(option.Save());
    EXPECT_TRUE(OptionData().Load());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "started a fresh store"));
}

TEST_F(RecordTest, ABusySaveFileDelaysTheSaveWithoutReportingAFailure) {
    SaveData save;
    save.level = 5;
    ASSERT_TRUE(save.Save());
    int failures = 0;
    template_::SetSaveFailureListener([&] { ++failures; });
    // A backup tool holds the file's write lock for a moment.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "save.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    save.level = 6;
    EXPECT_FALSE(save.Save()) << "not on disk yet";
    EXPECT_FALSE(SaveStore::Default().IsSavingOff());
    SaveData loaded;
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.level, 6);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    SaveStore::Default().Retry();
    template_::SetSaveFailureListener({});
    EXPECT_EQ(failures, 0);
    SaveStore::SetDataDir(dir_);  // a new run reads the file
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.level, 6);
}

TEST_F(RecordTest, ADamagedSaveFileGivesTheProgressBack) {
    SaveData save;
    save.level = 42;
    save.gameType = 3;
    ASSERT_TRUE(save.Save());
    SaveStore::Default().Close();
    std::filesystem::resize_file(dir_ / "save.db", 100);
    SaveStore::SetDataDir(dir_);
    LogCapture log;
    SaveData loaded;
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.level, 42);
    EXPECT_EQ(loaded.gameType, 3);
    EXPECT_TRUE(SaveStore::Default().TakeRecovery());
}

TEST(JsonUtilTest, SerializesDeclaredFieldsAndReportsBrokenText) {
    MasterGame2StageData stage;
    stage.id = 4;
    stage.type2 = 2;
    stage.rate1 = 0.25f;
    const std::string text = JsonUtil::GetSerialize(stage);
    EXPECT_EQ(text, R"({"id":4,"minLevel":0,"maxLevel":0,"type1":0,"type2":2,"type3":0,)"
                    R"("rate1":0.25,"rate2":0.0,"rate3":0.0})");
    const auto back = JsonUtil::GetDeserialize<MasterGame2StageData>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->type2, 2);
    EXPECT_FLOAT_EQ(back->rate1, 0.25f);

    LogCapture log;
    EXPECT_EQ(JsonUtil::GetDeserialize<MasterGame2StageData>("{\"id\":true}"), std::nullopt);
    EXPECT_EQ(JsonUtil::GetDeserialize<MasterGame2StageData>("nope"), std::nullopt);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

}  // namespace
