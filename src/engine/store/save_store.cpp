#include "engine/store/save_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/browser_storage.h"
#include "engine/store/sqlite_statement.h"

namespace engine {

namespace fs = std::filesystem;
using store_detail::Exec;
using store_detail::Fail;
using store_detail::Statement;
using store_detail::UnreadableStoreError;
using store_detail::Use;

namespace {

// How long a write may wait for a lock. The store is the folder's only writer,
// so a wait means a reader is finishing a checkpoint: never worth a frame.
constexpr int BUSY_TIMEOUT_MS = 5;

// Makes a newly created directory entry durable: without this a power cut right
// after the first save could lose the file itself.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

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

// "file:" URI of path that opens it without any lock or journal: the way to
// read a store in a folder where not even the shared-memory file can be made.
std::string ImmutableUri(const fs::path& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri + "?immutable=1";
}

std::function<void(const std::string&)>& SavingOffListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

// What a read-only look at an existing save.db found.
struct Probe {
    bool hasKv = false;
};

}  // namespace

struct SaveStore::Impl {
    fs::path dir;  // empty: default rule
    sqlite3* db = nullptr;
    bool opened = false;    // Open ran; db may still be null (nothing to read)
    bool writable = false;  // db was opened for writing
    int lockFd = -1;
    Statement save, load, exists, remove;

    bool savingOff = false;
    std::string offReason;
    int failedSaves = 0;
    // Values saved (or deleted: nothing) while saving is off.
    std::map<std::string, std::optional<std::string>, std::less<>> memory;

    ~Impl() { Close(); }

    // keepJournal: leave the write-ahead log as it is instead of folding it into
    // the file, for a file that is about to be moved aside.
    void Close(bool keepJournal = false) {
        CloseDatabase(keepJournal);
        if (lockFd >= 0) ::close(lockFd);  // releases the lock
        lockFd = -1;
        opened = false;
    }

    void CloseDatabase(bool keepJournal = false) {
        if (db && keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        save.Finalize();
        load.Finalize();
        exists.Finalize();
        remove.Finalize();
        if (db) sqlite3_close(db);
        db = nullptr;
        writable = false;
    }

    void Forget() {
        Close();
        savingOff = false;
        offReason.clear();
        failedSaves = 0;
        memory.clear();
    }

    fs::path ResolveDir() const {
        if (!dir.empty()) return dir;
        fs::path fallback = DefaultDataDir();
        if (fallback.empty())
            throw SaveStoreError("Save store: no data folder (HOME is not set); use --data-dir");
        return fallback;
    }

    void TurnSavingOff(const std::string& reason) {
        if (savingOff) return;
        savingOff = true;
        offReason = reason;
        Log::Error("Save store: saving is off: " + reason +
                   "; progress is kept only until the game closes");
        if (const auto& listener = SavingOffListener()) listener(reason);
    }

    // Takes the folder's writer lock. False only when another process holds it;
    // a lock file that can't be made at all is left to the open to judge.
    bool Lock(const fs::path& folder) {
        const fs::path path = folder / LOCK_FILE_NAME;
        lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0) lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0) return true;
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        const bool held = errno == EWOULDBLOCK;
        ::close(lockFd);
        lockFd = -1;
        return !held;
    }

    // Opens path read-only, without creating or changing anything.
    void OpenReadOnly(const fs::path& path) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT 1 FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !store_detail::IsUnreadableCode(rc)) {
            // The shared-memory file of the log can't be made (a read-only folder).
            sqlite3_close(db);
            db = nullptr;
            rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        }
        if (rc != SQLITE_OK) {
            std::string message = "Save store: cannot open " + path.string() + ": " +
                                  (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            const bool unreadable = store_detail::IsUnreadableCode(rc);
            CloseDatabase();
            if (unreadable) throw UnreadableStoreError(message);
            throw SaveStoreError(message);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    }

    // A read-only look at an existing file: throws UnreadableStoreError when it
    // is not a sound database holding our table (or no table at all).
    Probe Check(const fs::path& path) {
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
            const int rc = sqlite3_exec(db, "SELECT name FROM sqlite_schema WHERE type = 'table'",
                                        each, &out, &error);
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

    void CheckIntegrity() {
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
    void OpenWritable(const fs::path& path) {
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
            sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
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
            writable = true;
        } catch (...) {
            CloseDatabase();
            throw;
        }
    }

    void PrepareReads() {
        load.Prepare(db, "SELECT value FROM kv WHERE key = ?1");
        exists.Prepare(db, "SELECT 1 FROM kv WHERE key = ?1");
    }

    void Open() {
        if (opened) return;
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
        bool present = fs::exists(path, ec);
        Probe probe;
        if (present) {
            try {
                probe = Check(path);
            } catch (const UnreadableStoreError& e) {
                if (!sole) {
                    TurnSavingOff("another copy of the game is using " + folder.string());
                    return;
                }
                if (!MoveAside(path, e.what())) {
                    TurnSavingOff("cannot move the unreadable " + path.string() + " aside");
                    return;
                }
                present = false;
            } catch (const SaveStoreError& e) {
                // Not even readable (no permission, a lock that won't clear): the
                // file stays as it is and nothing is written over it.
                TurnSavingOff(e.what());
                return;
            }
        }
        std::string problem = "another copy of the game is using " + folder.string() +
                              "; this copy plays without saving";
        if (sole) {
            try {
                OpenWritable(path);
                if (!present) SyncDirectory(folder);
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

    // Keeps the unreadable file (and its journal) under a new name and leaves
    // the way clear for a fresh store. False when it can't be moved.
    static bool MoveAside(const fs::path& path, const std::string& reason) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::error_code ec;
        fs::path target = path.string() + ".corrupt-" + std::to_string(now);
        for (int n = 1; fs::exists(target, ec); ++n)
            target = path.string() + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error(reason + "; cannot move it aside: " + ec.message());
            return false;
        }
        // The journal belongs to the old file; left behind it would be replayed
        // into the fresh one.
        for (const char* suffix : {"-wal", "-journal"}) {
            const fs::path companion = path.string() + suffix;
            if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
        }
        fs::remove(path.string() + "-shm", ec);
        SyncDirectory(path.parent_path());
        Log::Error(reason + "; moved it to " + target.string() + " and started a fresh store");
        return true;
    }

    // Runs one operation; when the file turns out to be unreadable mid-run it is
    // moved aside and the operation runs once more on the fresh store.
    template <class Op>
    auto Run(Op&& op) {
        Open();
        try {
            return op();
        } catch (const UnreadableStoreError& e) {
            const fs::path path = ResolveDir() / FILE_NAME;
            if (!writable) throw;
            Close(true);
            if (!MoveAside(path, e.what())) throw;
            Open();
            return op();
        }
    }

    // The value under key from memory (while saving is off) or the file.
    std::optional<std::string> Read(std::string_view key) {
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

    bool Has(std::string_view key) {
        if (auto it = memory.find(key); it != memory.end()) return it->second.has_value();
        if (!exists) return false;
        Use use(db, exists);
        use.Bind(1, key, "binding the key");
        const int rc = use.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, rc, "looking up a key");
        return rc == SQLITE_ROW;
    }

    // Runs a write on the file; a failure other than a damaged file turns
    // saving off. False when the write did not reach the file.
    template <class Write>
    bool TryWrite(Write&& write) {
        if (savingOff || !writable) return false;
        try {
            write();
            return true;
        } catch (const UnreadableStoreError&) {
            throw;
        } catch (const SaveStoreError& e) {
            TurnSavingOff(e.what());
            return false;
        }
    }
};

SaveStore::SaveStore(fs::path dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(dataDir);
}

SaveStore::~SaveStore() = default;

void SaveStore::Save(std::string_view key, std::string_view text) {
    Impl& s = *impl_;
    const bool written = s.Run([&] {
        return s.TryWrite([&] {
            Use use(s.db, s.save);
            use.Bind(1, key, "binding the key");
            use.Bind(2, text, "binding the value");
            const int rc = use.Step();
            if (rc != SQLITE_DONE) Fail(s.db, rc, "saving");
        });
    });
    if (written) {
        browser_storage::Flush();
        return;
    }
    s.memory[std::string(key)] = std::string(text);
    ++s.failedSaves;
}

std::optional<std::string> SaveStore::Load(std::string_view key) {
    return impl_->Run([&] { return impl_->Read(key); });
}

bool SaveStore::Exists(std::string_view key) {
    return impl_->Run([&] { return impl_->Has(key); });
}

bool SaveStore::Delete(std::string_view key) {
    Impl& s = *impl_;
    return s.Run([&] {
        bool removed = false;
        if (s.TryWrite([&] {
                Use use(s.db, s.remove);
                use.Bind(1, key, "binding the key");
                const int rc = use.Step();
                if (rc != SQLITE_DONE) Fail(s.db, rc, "deleting");
                removed = sqlite3_changes(s.db) > 0;
            })) {
            if (removed) browser_storage::Flush();
            return removed;
        }
        removed = s.Has(key);
        s.memory[std::string(key)] = std::nullopt;
        return removed;
    });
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
