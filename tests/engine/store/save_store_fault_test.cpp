// The store when the disk misbehaves: a folder or file that can't be written, a
// full disk, a second copy of the game, another program holding the file for a
// moment, a damaged header, a foreign database, a link as the lock file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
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

// Another program's connection to save.db (a backup tool, an indexer).
class OtherProgram {
  public:
    explicit OtherProgram(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // Holds the file's write lock until Release.
    void Hold() {
        ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() { ASSERT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
    std::string Level() {
        std::string level = "none";
        sqlite3_exec(
            db_, "SELECT value FROM kv WHERE key = 'level'",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &level, nullptr);
        return level;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(SaveStoreFaultTest, AFileHeldForAMomentByAnotherProgramKeepsSavingOn) {
    SaveLevel42();
    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), "42");
    OtherProgram other(dir_ / "save.db");
    other.Hold();
    {
        LogCapture log;
        EXPECT_FALSE(store.Save("level", "43"));
        EXPECT_FALSE(store.IsSavingOff());
        EXPECT_TRUE(store.HasWaitingSaves());
        EXPECT_EQ(store.Load("level"), "43");
        store.Retry();  // still held: waits on
        EXPECT_TRUE(store.HasWaitingSaves());
        EXPECT_EQ(log.Count(LogType::Error), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 1);
    }
    other.Release();
    store.Retry();
    EXPECT_FALSE(store.HasWaitingSaves());
    EXPECT_EQ(other.Level(), "43");

    // Held again: this time the next save writes both.
    other.Hold();
    EXPECT_FALSE(store.Save("level", "44"));
    other.Release();
    EXPECT_TRUE(store.Save("option", "on"));
    EXPECT_EQ(other.Level(), "44");
    EXPECT_FALSE(store.IsSavingOff());
    EXPECT_EQ(store.FailedSaveCount(), 0);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SaveStoreFaultTest, SavingComesBackWhenTheOtherCopyLetsTheFolderGo) {
    SaveLevel42();
    auto first = std::make_unique<SaveStore>(dir_);
    EXPECT_EQ(first->Load("level"), "42");
    SaveStore second(dir_);
    EXPECT_TRUE(second.IsSavingOff());
    second.Save("level", "50");
    second.Retry();  // the first still holds the folder
    EXPECT_TRUE(second.IsSavingOff());
    first.reset();

    second.Retry();
    EXPECT_FALSE(second.IsSavingOff());
    EXPECT_EQ(second.Load("level"), "50");
    EXPECT_TRUE(second.Save("option", "on"));
    second.Close();
    EXPECT_EQ(SaveStore(dir_).Load("level"), "50") << "what was kept in memory reached the file";
    EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(SaveStoreFaultTest, ReadOnlyFolderWithALogButNoSharedMemoryShowsTheNewestLevel) {
    SaveLevel42();
    {
        // A copy of the game that stopped with level 58 still in its log.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "save.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = '58' WHERE key = 'level'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(dir_ / "save.db-wal"), 0u);
    fs::remove(dir_ / "save.db-shm");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    {
        Unprivileged user;
        if (!user.Effective()) GTEST_SKIP() << "root without a user to switch to";
        SaveStore store(dir_);
        EXPECT_EQ(store.Load("level"), "58");
        EXPECT_TRUE(store.IsSavingOff());
    }
    fs::permissions(dir_, fs::perms::all);
    EXPECT_FALSE(fs::exists(dir_ / "save.db-shm")) << "nothing made in the read-only folder";
}

TEST_F(SaveStoreFaultTest, ALinkAsTheLockFileIsNotFollowed) {
    const fs::path lock = dir_ / SaveStore::LOCK_FILE_NAME;
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_symlink(elsewhere, lock);
    {
        SaveStore store(dir_);
        EXPECT_TRUE(store.Save("level", "7"));
        EXPECT_FALSE(fs::exists(elsewhere)) << "no file made through the link";
        EXPECT_FALSE(fs::is_symlink(lock));
        // The store's lock is on the lock file itself.
        const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    EXPECT_EQ(SaveStore(dir_).Load("level"), "7");
}

}  // namespace
