#include "engine/store/save_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::SaveStoreError;

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("washday-store-test-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void WriteFile(const fs::path& path, std::string_view text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("save.db.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
};

TEST_F(SaveStoreTest, SavesLoadsReplacesAndDeletes) {
    SaveStore store(dir_);
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_EQ(store.Load("a"), std::nullopt);
    EXPECT_FALSE(store.Delete("a"));

    store.Save("a", "first");
    store.Save("b", "");
    EXPECT_TRUE(store.Exists("a"));
    EXPECT_EQ(store.Load("a"), "first");
    EXPECT_EQ(store.Load("b"), "");  // an empty text is a value, not a missing key

    store.Save("a", "second");
    EXPECT_EQ(store.Load("a"), "second");

    EXPECT_TRUE(store.Delete("a"));
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_EQ(store.Load("b"), "");
}

TEST_F(SaveStoreTest, TextsAreStoredVerbatim) {
    SaveStore store(dir_);
    // Keys and values never become SQL.
    const std::string key = "k'); DROP TABLE kv; --";
    const std::string value = std::string("quote ' \" nul \0 end \xE6\xB4\x97", 22);
    store.Save(key, value);
    store.Save("other", "x");
    EXPECT_EQ(store.Load(key), value);
    EXPECT_EQ(store.Load("other"), "x");
}

TEST_F(SaveStoreTest, DataSurvivesReopeningInANewFolder) {
    const fs::path nested = dir_ / "a" / "b";
    {
        SaveStore store(nested);
        store.Save("level", "7");
        EXPECT_TRUE(fs::exists(nested / "save.db"));
    }
    SaveStore again(nested);
    EXPECT_EQ(again.Load("level"), "7");
}

TEST_F(SaveStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const fs::path file = dir_ / "save.db";
    // Longer than a page, so it is read as a (broken) database with a journal.
    std::string garbage;
    while (garbage.size() < 9000) garbage += "this is not a database, just some text\n";
    WriteFile(file, garbage);
    WriteFile(dir_ / "save.db-wal", "stale journal");

    engine::LogCapture log;
    SaveStore store(dir_);
    store.Save("key", "value");
    EXPECT_EQ(store.Load("key"), "value");

    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "started a fresh store"));
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 2u);  // the file and its journal
    bool sawFile = false;
    for (const auto& copy : copies)
        if (!copy.string().ends_with("-wal")) {
            EXPECT_EQ(ReadFile(copy), garbage);
            sawFile = true;
        }
    EXPECT_TRUE(sawFile);

    store.Close();
    SaveStore again(dir_);
    EXPECT_EQ(again.Load("key"), "value");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(SaveStoreTest, DamagedDatabaseIsMovedAside) {
    {
        SaveStore store(dir_);
        store.Save("x", "y");
    }
    const std::string header = "SQLite format 3";
    ASSERT_EQ(ReadFile(dir_ / "save.db").substr(0, header.size()), header);

    engine::LogCapture log;
    // Damage the page holding the table: the header stays valid, the tree does not.
    {
        std::string bytes = ReadFile(dir_ / "save.db");
        ASSERT_GE(bytes.size(), 4096u * 2);
        for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
        WriteFile(dir_ / "save.db", bytes);
    }
    SaveStore store(dir_);
    store.Save("after", "ok");
    EXPECT_EQ(store.Load("after"), "ok");
    EXPECT_EQ(store.Load("x"), "y") << "put back from the last good copy";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "started a fresh store"));
    int files = 0;
    for (const auto& copy : CorruptCopies()) files += copy.string().ends_with("-wal") ? 0 : 1;
    EXPECT_EQ(files, 1);
}

TEST_F(SaveStoreTest, FolderThatCannotBeCreatedTurnsSavingOff) {
    WriteFile(dir_ / "blocker", "a file where the folder should go");
    engine::LogCapture log;
    SaveStore store(dir_ / "blocker" / "data");
    store.Save("k", "v");
    EXPECT_TRUE(store.IsSavingOff());
    EXPECT_NE(store.SavingOffReason().find("cannot create data folder"), std::string::npos);
    EXPECT_EQ(store.Load("k"), "v");  // kept in memory for the rest of the run
    EXPECT_EQ(store.FailedSaveCount(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(SaveStoreTest, DefaultStoreFollowsSetDataDir) {
    SaveStore::SetDataDir(dir_ / "one");
    SaveStore::Default().Save("k", "1");
    SaveStore::SetDataDir(dir_ / "two");
    EXPECT_FALSE(SaveStore::Default().Exists("k"));
    EXPECT_EQ(SaveStore::Default().DataDir(), dir_ / "two");
    SaveStore::SetDataDir(dir_ / "one");
    EXPECT_EQ(SaveStore::Default().Load("k"), "1");
    SaveStore::SetDataDir({});
}

class EnvOverride {
  public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SaveStoreDefaultDirTest, FollowsTheXdgRule) {
    {
        EnvOverride xdg("XDG_DATA_HOME", "/srv/data");
        EnvOverride home("HOME", "/home/player");
        EXPECT_EQ(SaveStore::DefaultDataDir(), fs::path("/srv/data/washday"));
    }
    for (const char* ignored : {"", "relative/dir"}) {
        EnvOverride xdg("XDG_DATA_HOME", ignored);
        EnvOverride home("HOME", "/home/player");
        EXPECT_EQ(SaveStore::DefaultDataDir(), fs::path("/home/player/.local/share/washday"));
    }
}

}  // namespace
