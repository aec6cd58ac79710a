#pragma once
// Small helpers over the SQLite C API shared by the save store's files: error
// classes, a prepared statement that finalises itself, and one bound use of it.
// Internal to src/engine/store.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "engine/store/save_store.h"

namespace engine::store_detail {

// The file is there but holds no usable store (not a database, damaged pages,
// or someone else's schema).
class UnreadableStoreError : public SaveStoreError {
  public:
    using SaveStoreError::SaveStoreError;
};

// The file is locked by another connection for longer than the store waits
// (a backup tool or a file indexer reading it): worth trying again later.
class BusyStoreError : public SaveStoreError {
  public:
    using SaveStoreError::SaveStoreError;
};

inline bool IsUnreadableCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] inline void Fail(sqlite3* db, int rc, const std::string& what) {
    std::string message = "Save store: " + what + " failed: ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsUnreadableCode(rc)) throw UnreadableStoreError(message);
    if ((rc & 0xFF) == SQLITE_BUSY) throw BusyStoreError(message);
    throw SaveStoreError(message);
}

inline void Exec(sqlite3* db, const char* sql, const char* what) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) Fail(db, rc, what);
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
    explicit operator bool() const { return stmt_ != nullptr; }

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

}  // namespace engine::store_detail
