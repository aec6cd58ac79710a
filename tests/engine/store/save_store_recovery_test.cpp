// A damaged save.db gives the saved values back: from the last good copy
// (save.db.backup) and from whatever can still be read of the damaged file,
// which is kept aside as it was. Each kind of damage in one table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using Outcome = SaveStore::RecoveryOutcome;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
    // Whether the damaged file alone (no last good copy) still gives the level back.
    bool salvageable;
    // Whether SQLite reads it as an empty database (too short to be anything else).
    bool readsAsEmpty = false;

    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

const Damage DAMAGES[] = {
    {"damaged header",
     [](const fs::path& file) {
         std::string bytes = ReadFile(file);
         for (int i = 0; i < 16; ++i) bytes[i] = 'X';
         WriteFile(file, bytes);
     },
     true},
    {"garbage first page",
     [](const fs::path& file) {
         std::string bytes = ReadFile(file);
         for (size_t i = 0; i < 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         WriteFile(file, bytes);
     },
     false},
    {"truncated to 100 bytes", [](const fs::path& file) { fs::resize_file(file, 100); }, false},
    {"zero bytes", [](const fs::path& file) { fs::resize_file(file, 0); }, false, true},
    {"one byte", [](const fs::path& file) { WriteFile(file, "x"); }, false, true},
    {"a folder",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     },
     false},
    {"a pipe",
     [](const fs::path& file) {
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
     },
     false},
    {"a link to nothing",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink(file.parent_path() / "gone.db", file);
     },
     false},
};

class SaveStoreRecoveryTest : public ::testing::TestWithParam<Damage> {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("washday-store-recovery-" + std::to_string(rd()));
        fs::create_directories(dir_);
        SaveStore::SetSavingOffListener([this](const std::string&) { ++offNotices_; });
    }
    void TearDown() override {
        SaveStore::SetSavingOffListener({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path File() const { return dir_ / "save.db"; }
    // A closed store holding level 42 (and an option), with its last good copy.
    void SaveLevel42() {
        SaveStore store(dir_);
        store.Save("level", "42");
        store.Save("option", "muted");
    }
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal"))
                found.push_back(entry.path());
        }
        return found;
    }
    // What the damage left in place of save.db, to compare with what was kept.
    std::string Fingerprint(const fs::path& path) const {
        const auto status = fs::symlink_status(path);
        if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
        if (fs::is_directory(status)) return "folder";
        if (fs::is_fifo(status)) return "pipe";
        return ReadFile(path);
    }

    fs::path dir_;
    int offNotices_ = 0;
};

TEST_P(SaveStoreRecoveryTest, TheLastGoodCopyGivesTheLevelBackAndTheDamagedFileIsKept) {
    SaveLevel42();
    ASSERT_TRUE(fs::exists(dir_ / SaveStore::BACKUP_FILE_NAME));
    GetParam().apply(File());
    const std::string damaged = Fingerprint(File());

    engine::LogCapture log;
    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), "42");
    EXPECT_EQ(store.Load("option"), "muted");
    EXPECT_FALSE(store.IsSavingOff());
    const auto recovery = store.TakeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->outcome, Outcome::Restored);
    EXPECT_FALSE(store.TakeRecovery()) << "told once";
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(recovery->keptAs, kept[0]);
    EXPECT_EQ(Fingerprint(kept[0]), damaged) << "kept as it was";

    // The fresh store goes on saving, and holds the values after a restart.
    EXPECT_TRUE(store.Save("level", "43"));
    store.Close();
    SaveStore again(dir_);
    EXPECT_EQ(again.Load("level"), "43");
    EXPECT_EQ(again.Load("option"), "muted");
    EXPECT_FALSE(again.TakeRecovery());
    EXPECT_EQ(offNotices_, 0);
}

TEST_P(SaveStoreRecoveryTest, WithoutACopyTheDamagedFileIsSalvagedOrTheLossIsReported) {
    SaveLevel42();
    fs::remove(dir_ / SaveStore::BACKUP_FILE_NAME);  // a store from before the copy existed
    GetParam().apply(File());

    SaveStore store(dir_);
    const auto level = store.Load("level");
    const auto recovery = store.TakeRecovery();
    if (GetParam().readsAsEmpty) {
        // Without a copy such a file is just an empty store, as it always was.
        EXPECT_FALSE(recovery);
        EXPECT_TRUE(Kept().empty());
        return;
    }
    ASSERT_TRUE(recovery);
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(recovery->keptAs, Kept()[0]);
    if (GetParam().salvageable) {
        EXPECT_EQ(recovery->outcome, Outcome::Restored);
        EXPECT_EQ(level, "42");
    } else {
        EXPECT_EQ(recovery->outcome, Outcome::NotRestored);
        EXPECT_EQ(level, std::nullopt);
    }
    EXPECT_FALSE(store.IsSavingOff());
}

TEST_P(SaveStoreRecoveryTest, WhileAnotherCopyHoldsTheFolderTheDamagedFileIsLeftAlone) {
    SaveLevel42();
    GetParam().apply(File());
    const std::string damaged = Fingerprint(File());
    const std::string copy = ReadFile(dir_ / SaveStore::BACKUP_FILE_NAME);
    // The other copy's lock.
    const int other = ::open((dir_ / SaveStore::LOCK_FILE_NAME).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    {
        SaveStore store(dir_);
        store.Load("level");
        EXPECT_TRUE(store.IsSavingOff());
        EXPECT_FALSE(store.TakeRecovery());
        store.Save("level", "1");
    }
    ::close(other);
    EXPECT_TRUE(Kept().empty()) << "no copy moved aside";
    EXPECT_EQ(Fingerprint(File()), damaged) << "nothing restored over it";
    EXPECT_EQ(ReadFile(dir_ / SaveStore::BACKUP_FILE_NAME), copy);
    EXPECT_EQ(offNotices_, 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveStoreRecoveryTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class SaveStoreCopyTest : public SaveStoreRecoveryTest {};

TEST_F(SaveStoreCopyTest, NewerRowsOfTheDamagedFileWinOverAnOlderCopy) {
    SaveLevel42();
    const std::string older = ReadFile(dir_ / SaveStore::BACKUP_FILE_NAME);
    {
        SaveStore store(dir_);
        store.Save("level", "43");
    }
    // The copy lags one save behind (the game stopped before writing it).
    WriteFile(dir_ / SaveStore::BACKUP_FILE_NAME, older);
    DAMAGES[0].apply(File());

    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), "43");
    EXPECT_EQ(store.Load("option"), "muted");
    ASSERT_TRUE(store.TakeRecovery());
}

TEST_F(SaveStoreCopyTest, AStoreWithoutACopyOpensAsEverAndGetsOne) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                               "NULL); INSERT INTO kv VALUES ('level', '42');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        engine::LogCapture log;
        SaveStore store(dir_);
        EXPECT_EQ(store.Load("level"), "42");
        EXPECT_FALSE(store.TakeRecovery());
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    }
    ASSERT_TRUE(fs::exists(dir_ / SaveStore::BACKUP_FILE_NAME)) << "made at the first open";
    // And it is a copy that works.
    fs::resize_file(File(), 100);
    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), "42");
}

TEST_F(SaveStoreCopyTest, ADamagedCopyIsIgnored) {
    SaveLevel42();
    std::string bytes = ReadFile(dir_ / SaveStore::BACKUP_FILE_NAME);
    bytes[bytes.size() / 2] ^= 1;
    WriteFile(dir_ / SaveStore::BACKUP_FILE_NAME, bytes);
    fs::resize_file(File(), 100);

    SaveStore store(dir_);
    EXPECT_EQ(store.Load("level"), std::nullopt);
    const auto recovery = store.TakeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->outcome, Outcome::NotRestored);
}

}  // namespace
