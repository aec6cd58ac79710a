#include "engine/store/save_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The file is there but holds no usable store (not a database, damaged pages,
// or someone else's schema). Caught inside this file only.
class UnreadableStoreError : public SaveStoreError {
  public:
    using SaveStoreError::SaveStoreError;
};

bool IsUnreadableCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what) {
    std::string message = "Save store: " + what + " failed: ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsUnreadableCode(rc)) throw UnreadableStoreError(message);
    throw SaveStoreError(message);
}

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

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Finalize(); }

    void Prepare(sqlite3* db, const char* sql) {
        Finalize();
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            stmt_ = nullptr;
            // A missing table or column means the file is a database but not ours.
            if ((rc & 0xFF) == SQLITE_ERROR)
                throw UnreadableStoreError(std::string("Save store: unexpected schema: ") +
                                           sqlite3_errmsg(db));
            Fail(db, rc, "preparing a statement");
        }
    }
    void Finalize() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds texts to a statement for one use and resets it afterwards, so the
// bound views never outlive the call.
class Use {
  public:
    Use(sqlite3* db, Statement& statement) : db_(db), stmt_(statement.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    void Bind(int index, std::string_view text, const char* what) {
        const int rc =
            sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc != SQLITE_OK) Fail(db_, rc, what);
    }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

}  // namespace

struct SaveStore::Impl {
    fs::path dir;  // empty: default rule
    sqlite3* db = nullptr;
    Statement save, load, exists, remove;

    ~Impl() { Close(); }

    // keepJournal: leave the write-ahead log as it is instead of folding it into
    // the file, for a file that is about to be moved aside.
    void Close(bool keepJournal = false) {
        if (db && keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        save.Finalize();
        load.Finalize();
        exists.Finalize();
        remove.Finalize();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    fs::path ResolveDir() const {
        if (!dir.empty()) return dir;
        fs::path fallback = DefaultDataDir();
        if (fallback.empty())
            throw SaveStoreError("Save store: no data folder (HOME is not set); use --data-dir");
        return fallback;
    }

    void Exec(const char* sql, const char* what) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        if (rc != SQLITE_OK) Fail(db, rc, what);
    }

    // Opens path and readies the schema; throws UnreadableStoreError when the
    // file is not a usable store.
    void OpenFile(const fs::path& path) {
        const int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = std::string("Save store: cannot open ") + path.string() + ": " +
                                  (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            Close();
            throw SaveStoreError(message);
        }
        try {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 2000);  // a second copy of the game may hold the lock
            // The write-ahead log needs one sync per commit; with FULL that sync
            // happens before the commit returns.
            Exec("PRAGMA journal_mode=WAL", "setting the journal mode");
            Exec("PRAGMA synchronous=FULL", "setting durability");
            CheckIntegrity();
            Exec(
                "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                "NULL)",
                "creating the table");
            save.Prepare(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
            load.Prepare(db, "SELECT value FROM kv WHERE key = ?1");
            exists.Prepare(db, "SELECT 1 FROM kv WHERE key = ?1");
            remove.Prepare(db, "DELETE FROM kv WHERE key = ?1");
        } catch (const UnreadableStoreError&) {
            Close(true);
            throw;
        } catch (...) {
            Close();
            throw;
        }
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

    void Open() {
        if (db) return;
        const fs::path folder = ResolveDir();
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec)
                throw SaveStoreError("Save store: cannot create data folder " + folder.string() +
                                     ": " + ec.message());
            SyncDirectory(folder.parent_path());
        }
        const fs::path path = folder / FILE_NAME;
        bool created = !fs::exists(path, ec);
        try {
            OpenFile(path);
        } catch (const UnreadableStoreError& e) {
            MoveAside(path, e.what());
            OpenFile(path);
            created = true;
        }
        if (created) SyncDirectory(folder);
    }

    // Keeps the unreadable file (and its journal) under a new name and leaves
    // the way clear for a fresh store.
    static void MoveAside(const fs::path& path, const std::string& reason) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::error_code ec;
        fs::path target = path.string() + ".corrupt-" + std::to_string(now);
        for (int n = 1; fs::exists(target, ec); ++n)
            target = path.string() + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error(reason);
            throw SaveStoreError("Save store: cannot move the unreadable " + path.string() +
                                 " aside: " + ec.message());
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
            Close(true);
            MoveAside(path, e.what());
            Open();
            return op();
        }
    }
};

SaveStore::SaveStore(fs::path dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(dataDir);
}

SaveStore::~SaveStore() = default;

void SaveStore::Save(std::string_view key, std::string_view text) {
    impl_->Run([&] {
        Use use(impl_->db, impl_->save);
        use.Bind(1, key, "binding the key");
        use.Bind(2, text, "binding the value");
        const int rc = use.Step();
        if (rc != SQLITE_DONE) Fail(impl_->db, rc, "saving");
    });
}

std::optional<std::string> SaveStore::Load(std::string_view key) {
    return impl_->Run([&]() -> std::optional<std::string> {
        Use use(impl_->db, impl_->load);
        use.Bind(1, key, "binding the key");
        const int rc = use.Step();
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) Fail(impl_->db, rc, "loading");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
        const int size = sqlite3_column_bytes(use.get(), 0);
        return std::string(text ? text : "", text ? static_cast<size_t>(size) : 0);
    });
}

bool SaveStore::Exists(std::string_view key) {
    return impl_->Run([&] {
        Use use(impl_->db, impl_->exists);
        use.Bind(1, key, "binding the key");
        const int rc = use.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(impl_->db, rc, "looking up a key");
        return rc == SQLITE_ROW;
    });
}

bool SaveStore::Delete(std::string_view key) {
    return impl_->Run([&] {
        Use use(impl_->db, impl_->remove);
        use.Bind(1, key, "binding the key");
        const int rc = use.Step();
        if (rc != SQLITE_DONE) Fail(impl_->db, rc, "deleting");
        return sqlite3_changes(impl_->db) > 0;
    });
}

void SaveStore::Close() {
    impl_->Close();
}

fs::path SaveStore::DataDir() const {
    return impl_->ResolveDir();
}

SaveStore& SaveStore::Default() {
    static SaveStore store;
    return store;
}

void SaveStore::SetDataDir(fs::path dir) {
    SaveStore& store = Default();
    store.Close();
    store.impl_->dir = std::move(dir);
}

fs::path SaveStore::DefaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "washday";
    const fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "washday";
}

}  // namespace engine
