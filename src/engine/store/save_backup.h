#pragma once
// The save store's second line of defence (internal to src/engine/store):
//
// - The last-known-good copy, "save.db.backup": every row of the store in a
//   small self-checking file of its own (not a database, so whatever breaks
//   SQLite's file can't break it the same way). It is written to a temporary
//   file, synced and renamed into place, so it is always either the old copy
//   or the new one, never half of each. A BackupWriter does that on a thread
//   of its own, so a save costs its frame no extra sync.
// - Salvage: the rows that can still be read from a damaged save.db (and its
//   journal), read from a private copy so the damaged file stays as it was.
// - Private copies of files in a temporary folder, also used to read a
//   write-ahead log in a folder where SQLite can't make its shared memory.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace engine::store_detail {

// Key → value, the whole content of a store.
using Rows = std::map<std::string, std::string, std::less<>>;

// The backup file's bytes for rows, and back; nothing when the bytes are not a
// whole, undamaged backup.
std::string EncodeBackup(const Rows& rows);
std::optional<Rows> DecodeBackup(std::string_view bytes);

// The rows of the backup at path; nothing when it is missing, not a plain
// file (a link is not followed, a pipe never waited on) or damaged.
std::optional<Rows> ReadBackup(const std::filesystem::path& path);
// Writes rows durably to path (temporary file, sync, rename, sync of the
// folder). False with the reason in error when it could not.
bool WriteBackup(const std::filesystem::path& path, const Rows& rows, std::string& error);

// Writes backups on its own thread, newest first: a snapshot posted while
// another is being written replaces any still waiting. Without threads, and
// in the browser (whose page copies the folder right after a save), Post
// writes at once. Main thread only (Post, Wait, TakeError).
class BackupWriter {
  public:
    BackupWriter() = default;
    ~BackupWriter();
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    void Post(std::filesystem::path path, Rows rows);
    // Returns once every posted snapshot is on disk (or failed).
    void Wait();
    // The reason the last write failed, once; empty when none did.
    std::string TakeError();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<std::filesystem::path, Rows>> next_;
    bool writing_ = false;
    bool stop_ = false;
    std::string error_;
    std::thread thread_;
};

// A private folder under the system's temporary folder holding copies of
// files; removed with everything in it when the object goes.
class TempCopy {
  public:
    TempCopy();
    ~TempCopy();
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;

    bool Made() const { return !dir_.empty(); }
    // Copies source (a plain file, at most limit bytes) as name; false when it
    // is missing, not a plain file or can't be copied.
    bool Add(const std::filesystem::path& source, const std::string& name);
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  private:
    std::filesystem::path dir_;
};

// Reads what it can of the kv rows of the damaged store kept at path (with
// its "-wal" beside it, when there is one): a scan from either end, then a
// look-up of every key in hint. A damaged header is mended on the copy first.
Rows SalvageRows(const std::filesystem::path& path, const Rows& hint);

}  // namespace engine::store_detail
