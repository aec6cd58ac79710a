#pragma once
// The save store's inside, shared by its two files (internal to
// src/engine/store): save_store_open.cpp opens, checks, moves aside and
// restores the file; save_store.cpp reads, writes and retries.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/save_backup.h"
#include "engine/store/save_store.h"
#include "engine/store/sqlite_statement.h"

namespace engine {

namespace store_detail {

// How long a write on the frame that saves may wait for SQLite's lock. The
// store is the folder's only writer, so a wait means another program (a backup
// tool, an indexer) has the file: the value then waits in memory for a retry.
constexpr int BUSY_TIMEOUT_MS = 5;
// A retry between frames waits less; the last one, at Close, more.
constexpr int RETRY_TIMEOUT_MS = 1;
constexpr int CLOSE_TIMEOUT_MS = 200;
// Opening happens once, where a scene loads: it may wait out a brief lock.
constexpr int OPEN_TIMEOUT_MS = 300;

// Values written (a text) or removed (nothing) in one transaction.
using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

// What a read-only look at an existing save.db found.
struct Probe {
    bool hasKv = false;
};

// Makes a newly created directory entry durable: without this a power cut right
// after the first save could lose the file itself.
void SyncDirectory(const std::filesystem::path& dir);

// Opens (making it when missing) the lock file at path without following a
// link: a link there would lock, or create, some other file. -1 when it can't.
int OpenLockFile(const std::filesystem::path& path);

}  // namespace store_detail

struct SaveStore::Impl {
    using Changes = store_detail::Changes;
    using Probe = store_detail::Probe;
    using Rows = store_detail::Rows;
    using Statement = store_detail::Statement;
    enum class Flush { Written, Waiting, Off };

    std::filesystem::path dir;  // empty: default rule
    sqlite3* db = nullptr;
    bool opened = false;    // Open ran; db may still be null (nothing to read)
    bool writable = false;  // db was opened for writing
    int lockFd = -1;
    Statement save, load, exists, remove;
    // A private copy of the file and its log, read in place of a folder where
    // SQLite can't make the log's shared memory.
    std::unique_ptr<store_detail::TempCopy> snapshot;

    bool savingOff = false;
    bool toldOff = false;    // the saving-off listener heard it this run
    bool lockedOut = false;  // off because another copy of the game holds the folder
    std::string offReason;
    int failedSaves = 0;
    // Values saved (or deleted: nothing) that are not in the file: waiting for
    // a busy file, or kept for the run while saving is off.
    Changes memory;
    bool waiting = false;  // memory waits for a busy file
    int waitingSaves = 0;  // saves among them

    Rows rows;  // what the file holds: the content of its backup copy
    store_detail::BackupWriter backups;
    std::optional<Recovery> recovery;

    ~Impl() { Close(); }

    std::filesystem::path BackupPath() const { return ResolveDir() / BACKUP_FILE_NAME; }

    // keepJournal: leave the write-ahead log as it is instead of folding it into
    // the file, for a file that is about to be moved aside.
    void Close(bool keepJournal = false);

    void CloseDatabase(bool keepJournal = false);

    void Forget();

    std::filesystem::path ResolveDir() const;

    void TurnSavingOff(const std::string& reason);

    // Takes the folder's writer lock. False only when another process holds it;
    // a lock file that can't be made at all is left to the open to judge.
    bool Lock(const std::filesystem::path& folder);

    // Opens path read-only, without creating or changing anything.
    void OpenReadOnly(const std::filesystem::path& path);

    int OpenSnapshot(const std::filesystem::path& path);

    // A read-only look at an existing file: throws UnreadableStoreError when it
    // is not a sound database holding our table (or no table at all).
    Probe Check(const std::filesystem::path& path);

    void CheckIntegrity();

    // Opens path for writing and readies the schema. Throws SaveStoreError when
    // writing is impossible (the reason in the message).
    void OpenWritable(const std::filesystem::path& path);

    void PrepareReads();

    void ReadRows();

    void Open();

    // Fills the fresh store from the last good copy and the rows that can
    // still be read from the damaged file kept at kept (the newer ones).
    void Restore(const std::filesystem::path& kept, const std::string& reason);

    // Keeps the unreadable file (and its journal) under a new name and leaves
    // the way clear for a fresh store. Nothing when it can't be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          const std::string& reason);

    // The value under key from memory (waiting or saving off) or the file.
    std::optional<std::string> Read(std::string_view key);

    bool Has(std::string_view key);

    // Writes the values in memory to the file in one transaction, waiting at
    // most waitMs for a busy file. A busy file keeps them waiting; another
    // failure (other than a damaged file, which throws) turns saving off.
    Flush FlushMemory(int waitMs);

    void Write(const Changes& changes);

    // A save or a removal: into memory, then to the file with everything else
    // that waits. True when it reached the file.
    bool Change(std::string_view key, std::optional<std::string> value, bool isSave);

    // Whether another process still holds the folder's lock (checked without
    // keeping it).
    bool LockStillHeld() const;

    void Retry();

    // Runs one operation; when the file turns out to be unreadable mid-run it is
    // moved aside, the fresh store is filled back, and the operation runs once
    // more on it.
    template <class Op>
    auto Run(Op&& op) {
        Open();
        try {
            return op();
        } catch (const store_detail::UnreadableStoreError& e) {
            const std::filesystem::path file = ResolveDir() / FILE_NAME;
            if (!writable) throw;
            Close(true);
            const auto kept = MoveAside(file, e.what());
            if (!kept) throw;
            Open();
            if (writable) Restore(*kept, e.what());
            return op();
        }
    }
};

}  // namespace engine
