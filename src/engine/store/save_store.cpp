#include "engine/store/save_store.h"

#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/frame_parts.h"
#include "engine/log/log.h"
#include "engine/store/browser_storage.h"
#include "engine/store/save_store_impl.h"

namespace engine {

namespace fs = std::filesystem;
using namespace store_detail;

namespace {

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return result->pw_dir;
    return {};
}

std::function<void(const std::string&)>& SavingOffListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

}  // namespace

// keepJournal: leave the write-ahead log as it is instead of folding it into
// the file, for a file that is about to be moved aside.
void SaveStore::Impl::Close(bool keepJournal) {
    if (waiting && !keepJournal) FlushMemory(CLOSE_TIMEOUT_MS);
    backups.Wait();
    CloseDatabase(keepJournal);
    if (lockFd >= 0) ::close(lockFd);  // releases the lock
    lockFd = -1;
    opened = false;
}

void SaveStore::Impl::CloseDatabase(bool keepJournal) {
    if (db && keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    save.Finalize();
    load.Finalize();
    exists.Finalize();
    remove.Finalize();
    if (db) sqlite3_close(db);
    db = nullptr;
    writable = false;
    snapshot.reset();
}

void SaveStore::Impl::Forget() {
    Close();
    savingOff = toldOff = lockedOut = waiting = false;
    offReason.clear();
    failedSaves = waitingSaves = 0;
    memory.clear();
    rows.clear();
    recovery.reset();
}

fs::path SaveStore::Impl::ResolveDir() const {
    if (!dir.empty()) return dir;
    fs::path fallback = DefaultDataDir();
    if (fallback.empty())
        throw SaveStoreError("Save store: no data folder (HOME is not set); use --data-dir");
    return fallback;
}

void SaveStore::Impl::TurnSavingOff(const std::string& reason) {
    if (savingOff) return;
    savingOff = true;
    offReason = reason;
    // The saves that waited for a busy file won't reach it now.
    failedSaves += waitingSaves;
    waitingSaves = 0;
    waiting = false;
    Log::Error("Save store: saving is off: " + reason +
               "; progress is kept only until the game closes");
    if (toldOff) return;
    toldOff = true;
    if (const auto& listener = SavingOffListener()) listener(reason);
}

// The value under key from memory (waiting or saving off) or the file.
std::optional<std::string> SaveStore::Impl::Read(std::string_view key) {
    if (auto it = memory.find(key); it != memory.end()) return it->second;
    if (!load) return std::nullopt;
    Use use(db, load);
    use.Bind(1, key, "binding the key");
    const int rc = use.Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail(db, rc, "loading");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
    const int size = sqlite3_column_bytes(use.get(), 0);
    return std::string(text ? text : "", text ? static_cast<size_t>(size) : 0);
}

bool SaveStore::Impl::Has(std::string_view key) {
    if (auto it = memory.find(key); it != memory.end()) return it->second.has_value();
    if (!exists) return false;
    Use use(db, exists);
    use.Bind(1, key, "binding the key");
    const int rc = use.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, rc, "looking up a key");
    return rc == SQLITE_ROW;
}

// Writes the values in memory to the file in one transaction, waiting at
// most waitMs for a busy file. A busy file keeps them waiting; another
// failure (other than a damaged file, which throws) turns saving off.
SaveStore::Impl::Flush SaveStore::Impl::FlushMemory(int waitMs) {
    if (savingOff || !writable) return Flush::Off;
    if (memory.empty()) return Flush::Written;
    sqlite3_busy_timeout(db, waitMs);
    try {
        Write(memory);
    } catch (const UnreadableStoreError&) {
        throw;
    } catch (const BusyStoreError& e) {
        if (!waiting)
            Log::Warning(std::string(e.what()) +
                         "; another program has the file: the save waits and is tried again");
        waiting = true;
        return Flush::Waiting;
    } catch (const SaveStoreError& e) {
        TurnSavingOff(e.what());
        return Flush::Off;
    }
    if (waiting) Log::Info("Save store: the waiting saves are written");
    waiting = false;
    waitingSaves = 0;
    memory.clear();
    if (const std::string error = backups.TakeError(); !error.empty())
        Log::Warning("Save store: the last good copy was not updated: " + error);
    browser_storage::Flush();
    return Flush::Written;
}

void SaveStore::Impl::Write(const Changes& changes) {
    Exec(db, "BEGIN IMMEDIATE", "starting a save");
    try {
        for (const auto& [key, value] : changes) {
            Use use(db, value ? save : remove);
            use.Bind(1, key, "binding the key");
            if (value) use.Bind(2, *value, "binding the value");
            const int rc = use.Step();
            if (rc != SQLITE_DONE) Fail(db, rc, value ? "saving" : "deleting");
        }
        Exec(db, "COMMIT", "saving");
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    for (const auto& [key, value] : changes) {
        if (value)
            rows[key] = *value;
        else if (auto it = rows.find(key); it != rows.end())
            rows.erase(it);
    }
    backups.Post(BackupPath(), rows);
}

// A save or a removal: into memory, then to the file with everything else
// that waits. True when it reached the file.
bool SaveStore::Impl::Change(std::string_view key, std::optional<std::string> value, bool isSave) {
    memory[std::string(key)] = std::move(value);
    const Flush result = FlushMemory(BUSY_TIMEOUT_MS);
    if (result == Flush::Written) return true;
    if (isSave) ++(result == Flush::Waiting ? waitingSaves : failedSaves);
    return false;
}

// Whether another process still holds the folder's lock (checked without
// keeping it).
bool SaveStore::Impl::LockStillHeld() const {
    const int fd = OpenLockFile(ResolveDir() / LOCK_FILE_NAME);
    if (fd < 0) return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void SaveStore::Impl::Retry() {
    if (!opened) return;
    if (savingOff && lockedOut) {
        if (LockStillHeld()) return;
        // The other copy is gone: open again as if starting, then write what
        // this one kept meanwhile.
        Close();
        savingOff = lockedOut = false;
        offReason.clear();
        Open();
        if (savingOff) return;
        Log::Warning(
            "Save store: the other copy of the game let the folder go; saving is on again");
        FlushMemory(BUSY_TIMEOUT_MS);
        return;
    }
    if (waiting) FlushMemory(RETRY_TIMEOUT_MS);
}

SaveStore::SaveStore(fs::path dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(dataDir);
}

SaveStore::~SaveStore() = default;

bool SaveStore::Save(std::string_view key, std::string_view text) {
    FramePart part("records save");
    Impl& s = *impl_;
    return s.Run([&] { return s.Change(key, std::string(text), true); });
}

std::optional<std::string> SaveStore::Load(std::string_view key) {
    FramePart part("records load");
    return impl_->Run([&] { return impl_->Read(key); });
}

bool SaveStore::Exists(std::string_view key) {
    return impl_->Run([&] { return impl_->Has(key); });
}

bool SaveStore::Delete(std::string_view key) {
    Impl& s = *impl_;
    return s.Run([&] {
        const bool removed = s.Has(key);
        if (removed) s.Change(key, std::nullopt, false);
        return removed;
    });
}

bool SaveStore::HasWaitingSaves() const {
    return impl_->waiting;
}

void SaveStore::Retry() {
    if (!impl_->opened) return;
    try {
        impl_->Run([&] {
            impl_->Retry();
            return 0;
        });
    } catch (const SaveStoreError& e) {
        Log::Error(e.what());
    }
}

std::optional<SaveStore::Recovery> SaveStore::TakeRecovery() {
    return std::exchange(impl_->recovery, std::nullopt);
}

bool SaveStore::IsSavingOff() {
    impl_->Run([] { return 0; });
    return impl_->savingOff;
}

const std::string& SaveStore::SavingOffReason() const {
    return impl_->offReason;
}

int SaveStore::FailedSaveCount() const {
    return impl_->failedSaves;
}

void SaveStore::Open() {
    impl_->Run([] { return true; });
}

void SaveStore::Close() {
    impl_->Close();
}

fs::path SaveStore::DataDir() const {
    return impl_->ResolveDir();
}

SaveStore& SaveStore::Default() {
    static SaveStore store;
    static const bool listening = [] {
        // A write that reached the file but not the browser's persistent
        // storage is a failed save like any other.
        browser_storage::SetFlushFailureListener([](const std::string& reason) {
            Impl& s = *store.impl_;
            ++s.failedSaves;
            s.TurnSavingOff("the browser did not keep the saved game (" + reason + ")");
        });
        return true;
    }();
    (void)listening;
    return store;
}

void SaveStore::SetDataDir(fs::path dir) {
    SaveStore& store = Default();
    store.impl_->Forget();
    store.impl_->dir = std::move(dir);
}

void SaveStore::SetSavingOffListener(std::function<void(const std::string& reason)> listener) {
    SavingOffListener() = std::move(listener);
}

fs::path SaveStore::DefaultDataDir() {
    // In the browser: the folder the page keeps in its persistent storage.
    if (const char* page = browser_storage::SaveDir(); *page) return page;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "washday";
    const fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "washday";
}

}  // namespace engine
