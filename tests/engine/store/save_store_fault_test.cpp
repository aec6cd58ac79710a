// The store when the disk misbehaves: a folder or file that can't be written, a
// full disk, a second copy of the game, a damaged header, a foreign database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;
using engine::SaveStore;

// While alive, file permissions apply to this process even when the tests run
// as root (root writes through any mode bits).
class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() != 0) return;
        active_ = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (!active_) return;
        [[maybe_unused]] int a = seteuid(0);
        [[maybe_unused]] int b = setegid(0);
    }
    // False when running as root and the switch failed: mode bits mean nothing then.
    bool Effective() const { return active_ || geteuid() != 0; }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool active_ = false;
};

class SaveStoreFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("washday-store-fault-" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);
        SaveStore::SetSavingOffListener(
            [this](const std::string& reason) { notices_.push_back(reason); });
    }
    void TearDown() override {
        SaveStore::SetSavingOffListener({});
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }

    // A store in dir_ holding level 42, closed.
    void SaveLevel42() {
        SaveStore store(dir_);
        store.Save("level", "42");
    }
    std::string ReadFile(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const fs::path& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal"))
                found.push_back(entry.path());
        }
        return found;
    }

    // A store that can't write: the saved level shows, saving is off (told
    // once), later saves live in memory only and never reach the file.
    void ExpectReadOnlyPlay(SaveStore& store, const std::string& reasonPart) {
        LogCapture log;
        EXPECT_EQ(store.Load("level"), "42");
        EXPECT_TRUE(store.IsSavingOff());
        EXPECT_NE(store.SavingOffReason().find(reasonPart), std::string::npos)
            << store.SavingOffReason();
        store.Save("level", "43");
        store.Save("level", "44");
        EXPECT_EQ(store.Load("level"), "44");
        EXPECT_EQ(store.FailedSaveCount(), 2);
        EXPECT_LE(log.Count(LogType::Error), 1);
        ASSERT_EQ(notices_.size(), 1u);
    }

    fs::path dir_;
    std::vector<std::string> notices_;
};

TEST_F(SaveStoreFaultTest, ReadOnlyFolderShowsTheSavedLevelAndPlaysOnInMemory) {
    SaveLevel42();
    fs::permissions(dir_ / "save.db", fs::perms::all);  // only the folder is locked
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    {
        Unprivileged user;
        if (!user.Effective()) GTEST_SKIP() << "root without a user to switch to";
        SaveStore store(dir_);
        ExpectReadOnlyPlay(store, "cannot write in");
    }
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(SaveStore(dir_).Load("level"), "42");
}

TEST_F(SaveStoreFaultTest, ReadOnlyFileShowsTheSavedLevelAndPlaysOnInMemory) {
    SaveLevel42();
    fs::permissions(dir_ / "save.db",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        Unprivileged user;
        if (!user.Effective()) GTEST_SKIP() << "root without a user to switch to";
        SaveStore store(dir_);
        ExpectReadOnlyPlay(store, "is read-only");
    }
    EXPECT_EQ(SaveStore(dir_).Load("level"), "42");
}

TEST_F(SaveStoreFaultTest, FileThatCanNotBeReadIsLeftAloneAndNothingIsSaved) {
    SaveLevel42();
    const std::string original = ReadFile(dir_ / "save.db");
    fs::permissions(dir_ / "save.db", fs::perms::none);
    {
        Unprivileged user;
        if (!user.Effective()) GTEST_SKIP() << "root without a user to switch to";
        LogCapture log;
        SaveStore store(dir_);
        store.Save("level", "1");
        EXPECT_TRUE(store.IsSavingOff());
        EXPECT_EQ(store.Load("level"), "1");
        EXPECT_EQ(log.Count(LogType::Error), 1);
    }
    fs::permissions(dir_ / "save.db", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(dir_ / "save.db"), original);
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(SaveStoreFaultTest, FullDiskTurnsSavingOffAtTheFailedWrite) {
    SaveLevel42();
    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), "42");
    EXPECT_FALSE(store.IsSavingOff());
    // No file of this process may grow past 1 KiB: the next write finds the disk full.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    store.Save("level", "43");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(store.IsSavingOff());
    EXPECT_EQ(store.FailedSaveCount(), 1);
    EXPECT_EQ(store.Load("level"), "43");
    ASSERT_EQ(notices_.size(), 1u);
    store.Close();
    EXPECT_EQ(SaveStore(dir_).Load("level"), "42");
}

TEST_F(SaveStoreFaultTest, SecondCopyOnTheSameFolderPlaysWithoutSaving) {
    SaveLevel42();
    SaveStore first(dir_);
    EXPECT_EQ(first.Load("level"), "42");
    SaveStore second(dir_);
    ExpectReadOnlyPlay(second, "another copy of the game is using");
    // The first copy keeps the folder and goes on saving.
    first.Save("level", "50");
    EXPECT_FALSE(first.IsSavingOff());
    EXPECT_EQ(first.Load("level"), "50");
    first.Close();
    second.Close();
    EXPECT_EQ(SaveStore(dir_).Load("level"), "50");
}

TEST_F(SaveStoreFaultTest, DamagedHeaderIsMovedAsideUntouched) {
    SaveLevel42();
    std::string bytes = ReadFile(dir_ / "save.db");
    for (int i = 0; i < 16; ++i) bytes[i] = 'X';
    WriteFile(dir_ / "save.db", bytes);

    LogCapture log;
    SaveStore store(dir_);
    store.Save("fresh", "1");
    EXPECT_EQ(store.Load("fresh"), "1");
    EXPECT_FALSE(store.IsSavingOff());
    const auto copies = MovedAside();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), bytes);
    EXPECT_TRUE(log.Contains(LogType::Error, "started a fresh store"));
}

TEST_F(SaveStoreFaultTest, ForeignDatabaseIsMovedAsideUntouched) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "save.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE people (name TEXT); INSERT INTO people "
                               "VALUES ('Ada');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string original = ReadFile(dir_ / "save.db");

    LogCapture log;
    SaveStore store(dir_);
    store.Save("level", "3");
    EXPECT_EQ(store.Load("level"), "3");
    const auto copies = MovedAside();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original);
    EXPECT_TRUE(log.Contains(LogType::Error, "another program"));
}

}  // namespace
