#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/frame_parts.h"
#include "engine/log/log.h"
#include "engine/store/browser_storage.h"
#include "engine/store/save_store_impl.h"

namespace engine {

namespace fs = std::filesystem;
using namespace store_detail;

namespace store_detail {

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int OpenLockFile(const fs::path& path) {
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) {
        Log::Warning("Save store: " + path.string() + " was a link; made a lock file in its place");
        fd = ::open(path.c_str(), flags | O_EXCL, 0644);
    }
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    return fd;
}

}  // namespace store_detail

namespace {

// "file:" URI of path that opens it without any lock or journal: the way to
// read a store in a folder where not even the shared-memory file can be made.
std::string ImmutableUri(const fs::path& path) {
    // Unreserved characters and the slashes stay; everything else is %XX.
    constexpr auto pathChars = boost::urls::unreserved_chars + '/';
    return "file:" + boost::urls::encode(path.string(), pathChars) + "?immutable=1";
}

// Why path, which exists, can't be a store file without being opened (a
// folder, a pipe that would block the open for ever, a link to nothing);
// nothing for a plain file, a link to one, or anything that can't be looked at
// (the open then reports that). present tells whether anything is there.
std::optional<std::string> NotAFile(const fs::path& path, bool& present) {
    struct stat link {};
    present = true;
    if (::lstat(path.c_str(), &link) != 0) {
        present = errno != ENOENT;
        return std::nullopt;
    }
    struct stat target = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target) != 0)
        return "Save store: " + path.string() + " is a link to nothing";
    if (S_ISREG(target.st_mode)) return std::nullopt;
    if (S_ISDIR(target.st_mode)) return "Save store: " + path.string() + " is a folder, not a file";
    if (S_ISFIFO(target.st_mode)) return "Save store: " + path.string() + " is a pipe, not a file";
    return "Save store: " + path.string() + " is not a plain file";
}

}  // namespace

// Takes the folder's writer lock. False only when another process holds it;
// a lock file that can't be made at all is left to the open to judge.
bool SaveStore::Impl::Lock(const fs::path& folder) {
    lockFd = OpenLockFile(folder / LOCK_FILE_NAME);
    if (lockFd < 0) return true;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    const bool held = errno == EWOULDBLOCK;
    ::close(lockFd);
    lockFd = -1;
    return !held;
}

// Opens path read-only, without creating or changing anything.
void SaveStore::Impl::OpenReadOnly(const fs::path& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, OPEN_TIMEOUT_MS);
        rc = sqlite3_exec(db, "SELECT 1 FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && !store_detail::IsUnreadableCode(rc) && (rc & 0xFF) != SQLITE_BUSY) {
        // The shared-memory file of the log can't be made (a read-only
        // folder): read a private copy of the file and its log, or, with no
        // log, the file as it stands.
        sqlite3_close(db);
        db = nullptr;
        rc = OpenSnapshot(path);
    }
    if (rc != SQLITE_OK) {
        std::string message = "Save store: cannot open " + path.string() + ": " +
                              (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        CloseDatabase();
        if (store_detail::IsUnreadableCode(rc)) throw UnreadableStoreError(message);
        if ((rc & 0xFF) == SQLITE_BUSY) throw BusyStoreError(message);
        throw SaveStoreError(message);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, OPEN_TIMEOUT_MS);
}

int SaveStore::Impl::OpenSnapshot(const fs::path& path) {
    std::error_code ec;
    const fs::path wal = path.string() + "-wal";
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0) {
        snapshot = std::make_unique<store_detail::TempCopy>();
        if (snapshot->Add(path, FILE_NAME) && snapshot->Add(wal, std::string(FILE_NAME) + "-wal")) {
            int rc = sqlite3_open_v2(snapshot->Path(FILE_NAME).c_str(), &db, SQLITE_OPEN_READONLY,
                                     nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, "SELECT 1 FROM sqlite_schema", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) return rc;
            sqlite3_close(db);
            db = nullptr;
        }
        snapshot.reset();
    }
    return sqlite3_open_v2(ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
}

// A read-only look at an existing file: throws UnreadableStoreError when it
// is not a sound database holding our table (or no table at all).
Probe SaveStore::Impl::Check(const fs::path& path) {
    Probe found;
    OpenReadOnly(path);
    try {
        CheckIntegrity();
        bool otherTables = false;
        auto each = [](void* out, int, char** values, char**) -> int {
            auto& [kv, other] = *static_cast<std::pair<bool*, bool*>*>(out);
            (values[0] && std::strcmp(values[0], "kv") == 0 ? *kv : *other) = true;
            return 0;
        };
        std::pair<bool*, bool*> out{&found.hasKv, &otherTables};
        char* error = nullptr;
        const int rc = sqlite3_exec(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", each,
                                    &out, &error);
        sqlite3_free(error);
        if (rc != SQLITE_OK) Fail(db, rc, "reading the schema");
        if (!found.hasKv && otherTables)
            throw UnreadableStoreError("Save store: " + path.string() +
                                       " is a database of another program (no kv table)");
        if (found.hasKv) {
            Statement columns;
            columns.Prepare(db, "SELECT key, value FROM kv LIMIT 0");
        }
    } catch (...) {
        CloseDatabase();
        throw;
    }
    CloseDatabase();
    return found;
}

void SaveStore::Impl::CheckIntegrity() {
    std::string verdict;
    auto first = [](void* out, int columns, char** values, char**) -> int {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && columns > 0 && values[0]) text = values[0];
        return 0;
    };
    char* error = nullptr;
    const int rc = sqlite3_exec(db, "PRAGMA quick_check", first, &verdict, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) Fail(db, rc, "checking the file");
    if (verdict != "ok") throw UnreadableStoreError("Save store: damaged file: " + verdict);
}

// Opens path for writing and readies the schema. Throws SaveStoreError when
// writing is impossible (the reason in the message).
void SaveStore::Impl::OpenWritable(const fs::path& path) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open " + path.string() +
                              " for writing: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        CloseDatabase();
        throw SaveStoreError(message);
    }
    try {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, OPEN_TIMEOUT_MS);
        if (sqlite3_db_readonly(db, "main") == 1)
            throw SaveStoreError(path.string() + " is read-only");
        // The write-ahead log needs one sync per commit; with FULL that sync
        // happens before the commit returns. (The browser's file system
        // has no shared memory for the log: there a rollback journal.)
        const std::string wanted = browser_storage::JournalMode();
        std::string mode;
        auto first = [](void* out, int, char** values, char**) -> int {
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        };
        char* error = nullptr;
        const int journal =
            sqlite3_exec(db, ("PRAGMA journal_mode=" + wanted).c_str(), first, &mode, &error);
        sqlite3_free(error);
        if (journal != SQLITE_OK || mode != wanted)
            throw SaveStoreError(
                "cannot write in " + path.parent_path().string() + ": " +
                (journal != SQLITE_OK ? sqlite3_errmsg(db) : "the journal can't be made"));
        Exec(db, "PRAGMA synchronous=FULL", "setting durability");
        Exec(db,
             "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
             "NULL)",
             "creating the table");
        PrepareReads();
        save.Prepare(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        remove.Prepare(db, "DELETE FROM kv WHERE key = ?1");
        ReadRows();
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        writable = true;
    } catch (...) {
        CloseDatabase();
        throw;
    }
    // A store without its copy (one from before the copy existed, or one
    // whose last copy a crash cut off) gets it now.
    if (!rows.empty() && store_detail::ReadBackup(BackupPath()) != rows)
        backups.Post(BackupPath(), rows);
}

void SaveStore::Impl::PrepareReads() {
    load.Prepare(db, "SELECT value FROM kv WHERE key = ?1");
    exists.Prepare(db, "SELECT key FROM kv WHERE key = ?1");
}

void SaveStore::Impl::ReadRows() {
    rows.clear();
    Statement all;
    all.Prepare(db, "SELECT key, value FROM kv");
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* bytes =
                reinterpret_cast<const char*>(sqlite3_column_text(all.get(), column));
            return std::string(bytes ? bytes : "",
                               static_cast<size_t>(sqlite3_column_bytes(all.get(), column)));
        };
        rows[text(0)] = text(1);
    }
    if (rc != SQLITE_DONE) Fail(db, rc, "reading the saved values");
}

void SaveStore::Impl::Open() {
    if (opened) return;
    FramePart part("records open");
    const fs::path folder = ResolveDir();
    opened = true;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            TurnSavingOff("cannot create data folder " + folder.string() + ": " + ec.message());
            return;
        }
        SyncDirectory(folder.parent_path());
    }
    // A page whose persistent storage is blocked keeps the file in memory
    // only: it plays on, and the player is told that nothing is kept.
    if (const std::string problem = browser_storage::StartupProblem(); !problem.empty())
        TurnSavingOff(problem);
    const fs::path path = folder / FILE_NAME;
    const bool sole = Lock(folder);
    lockedOut = !sole;
    bool present = false;
    std::optional<std::string> damage = NotAFile(path, present);
    Probe probe;
    if (present && !damage) {
        try {
            probe = Check(path);
            // An empty file (or one emptied by a tool) where the copy says
            // there were saved values: those values are what was lost.
            if (!probe.hasKv && sole) {
                const auto copy = store_detail::ReadBackup(BackupPath());
                if (copy && !copy->empty())
                    damage = "Save store: " + path.string() +
                             " holds no saved values, but its last good copy does";
            }
        } catch (const UnreadableStoreError& e) {
            damage = e.what();
        } catch (const SaveStoreError& e) {
            // Not even readable (no permission, a lock that won't clear): the
            // file stays as it is and nothing is written over it.
            TurnSavingOff(e.what());
            return;
        }
    }
    std::optional<fs::path> kept;
    if (damage) {
        // Another copy of the game may be in the middle of using it: leave
        // it exactly as it is.
        if (!sole) {
            TurnSavingOff("another copy of the game is using " + folder.string());
            return;
        }
        kept = MoveAside(path, *damage);
        if (!kept) {
            TurnSavingOff("cannot move the unreadable " + path.string() + " aside");
            return;
        }
        present = false;
    }
    std::string problem =
        "another copy of the game is using " + folder.string() + "; this copy plays without saving";
    if (sole) {
        try {
            OpenWritable(path);
            if (!present) SyncDirectory(folder);
            if (kept) Restore(*kept, *damage);
            return;
        } catch (const UnreadableStoreError&) {
            throw;
        } catch (const SaveStoreError& e) {
            problem = e.what();
        }
    }
    TurnSavingOff(problem);
    if (present) {
        OpenReadOnly(path);
        if (probe.hasKv) PrepareReads();
    }
}

// Fills the fresh store from the last good copy and the rows that can
// still be read from the damaged file kept at kept (the newer ones).
void SaveStore::Impl::Restore(const fs::path& kept, const std::string& reason) {
    Changes values;
    if (auto copy = store_detail::ReadBackup(BackupPath()))
        for (auto& [key, value] : *copy) values[key] = std::move(value);
    Rows hint;
    for (const auto& [key, value] : values) hint.emplace(key, *value);
    const Rows salvaged = store_detail::SalvageRows(kept, hint);
    for (const auto& [key, value] : salvaged) values[key] = value;
    recovery = Recovery{values.empty() ? RecoveryOutcome::NotRestored : RecoveryOutcome::Restored,
                        kept, reason};
    if (values.empty()) return;
    for (const auto& [key, value] : values) memory.try_emplace(key, value);
    if (FlushMemory(BUSY_TIMEOUT_MS) == Flush::Written)
        Log::Warning("Save store: restored " + std::to_string(values.size()) + " saved values (" +
                     std::to_string(salvaged.size()) + " read from the damaged file)");
}

// Keeps the unreadable file (and its journal) under a new name and leaves
// the way clear for a fresh store. Nothing when it can't be moved.
std::optional<fs::path> SaveStore::Impl::MoveAside(const fs::path& path,
                                                   const std::string& reason) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::error_code ec;
    fs::path target = path.string() + ".corrupt-" + std::to_string(now);
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = path.string() + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error(reason + "; cannot move it aside: " + ec.message());
        return std::nullopt;
    }
    // The journal belongs to the old file; left behind it would be replayed
    // into the fresh one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = path.string() + suffix;
        if (fs::exists(fs::symlink_status(companion, ec)))
            fs::rename(companion, target.string() + suffix, ec);
    }
    fs::remove(path.string() + "-shm", ec);
    SyncDirectory(path.parent_path());
    Log::Error(reason + "; moved it to " + target.string() + " and started a fresh store");
    return target;
}

}  // namespace engine
