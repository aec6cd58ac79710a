/*
 * Keeps the store's rows recoverable: it encodes them as length-prefixed text closed by a
 * checksum, swaps that in through a temporary file, and can pull rows out of a damaged SQLite
 * file. With a writer thread, Post leaves a snapshot in the one-slot next_, and Run takes it,
 * writes with the mutex released and reports through writing_ and error_. Decoding is all or
 * nothing, while salvage keeps whatever rows it reaches, the first value found for a key winning.
 */
#include "engine/store/save_backup.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/worker_threads.h"

namespace engine::store_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MAGIC = "washday save backup 1\n";
constexpr std::string_view END = "end ";
// No store of ours comes near this; a bigger file is not one of ours.
constexpr off_t MAX_FILE_BYTES = off_t{256} << 20;

// FNV-1a: catches a damaged copy (the rename already rules out a torn one).
uint64_t Checksum(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Padding to 16 digits gives the trailer one fixed length: 255 becomes 00000000000000ff.
std::string Hex(uint64_t value) {
    return fmt::format("{:016x}", value);
}

// Reads a decimal number ending at the character stop; advances pos past it.
bool ReadNumber(std::string_view bytes, size_t& pos, char stop, size_t& out) {
    const size_t end = bytes.find(stop, pos);
    if (end == std::string_view::npos || end == pos) return false;
    const auto [ptr, ec] = std::from_chars(bytes.data() + pos, bytes.data() + end, out);
    // The digits must run right up to stop, so "12x", a sign or an overflowing number fails, and
    // pos then stays where it was.
    if (ec != std::errc() || ptr != bytes.data() + end) return false;
    pos = end + 1;
    return true;
}

// The whole of a plain file (following no link when noFollow), never blocking
// on a pipe or device. Nothing when it is missing, not a plain file, too big
// or unreadable.
std::optional<std::string> ReadPlainFile(const fs::path& path, bool noFollow) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    // Checked on the open descriptor, so the file tested is the very one read below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MAX_FILE_BYTES) {
        std::string data(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // A file that shrank after fstat yields only the bytes read; for a backup the checksum
        // then rejects them.
        data.resize(done);
        bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Syncing the folder makes the rename itself survive a power loss. It is best effort: the new file
// is already in place by then.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string EncodeBackup(const Rows& rows) {
    std::string body(MAGIC);
    body += std::to_string(rows.size()) + "\n";
    // Sizes come first, so keys and values may contain newlines or zero bytes. The key "a" with
    // the value "hi" becomes "1 2", a newline, "ahi" and a newline.
    for (const auto& [key, value] : rows) {
        body += std::to_string(key.size()) + " " + std::to_string(value.size()) + "\n";
        body += key;
        body += value;
        body += '\n';
    }
    return body + std::string(END) + Hex(Checksum(body)) + "\n";
}

std::optional<Rows> DecodeBackup(std::string_view bytes) {
    constexpr size_t TRAILER = 4 + 16 + 1;  // "end " + digits + newline
    if (bytes.size() < MAGIC.size() + TRAILER || !bytes.starts_with(MAGIC)) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - TRAILER);
    const std::string_view trailer = bytes.substr(body.size());
    // The checksum covers everything before the trailer, the magic line and row count included,
    // and is tested before any size is parsed.
    if (trailer != std::string(END) + Hex(Checksum(body)) + "\n") return std::nullopt;
    size_t pos = MAGIC.size();
    size_t count = 0;
    if (!ReadNumber(body, pos, '\n', count)) return std::nullopt;
    Rows rows;
    for (size_t i = 0; i < count; ++i) {
        size_t keySize = 0, valueSize = 0;
        if (!ReadNumber(body, pos, ' ', keySize) || !ReadNumber(body, pos, '\n', valueSize))
            return std::nullopt;
        // Each size is compared with what remains instead of being added first, so a huge number
        // can't wrap around. With 10 bytes left and a key of 4, a value of 6 passes the first two
        // tests but fails the third, because the closing newline needs a byte too; 5 is the most
        // that fits.
        if (keySize > body.size() - pos || valueSize > body.size() - pos - keySize ||
            pos + keySize + valueSize >= body.size() || body[pos + keySize + valueSize] != '\n')
            return std::nullopt;
        rows.emplace(std::string(body.substr(pos, keySize)),
                     std::string(body.substr(pos + keySize, valueSize)));
        pos += keySize + valueSize + 1;
    }
    // Bytes left over after the promised number of rows also make the copy invalid.
    if (pos != body.size()) return std::nullopt;
    return rows;
}

std::optional<Rows> ReadBackup(const fs::path& path) {
    const auto bytes = ReadPlainFile(path, true);
    if (!bytes) return std::nullopt;
    return DecodeBackup(*bytes);
}

bool WriteBackup(const fs::path& path, const Rows& rows, std::string& error) {
    // The temporary file sits beside the target because a rename is atomic only within one file
    // system.
    const fs::path temp = path.string() + ".tmp";
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    // The sync must come before the rename, or a crash could leave the final name on incomplete
    // data.
    const bool written = WriteAll(fd, EncodeBackup(rows)) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        error =
            "cannot write " + path.string() + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

BackupWriter::~BackupWriter() {
    {
        std::lock_guard lock(mutex_);
        // Stopping drops nothing: Run looks at next_ before it returns, so a snapshot still
        // waiting is written before the join ends.
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackupWriter::Post(fs::path path, Rows rows) {
#if defined(__EMSCRIPTEN__)
    // The page copies the save folder to its storage after each save, from a
    // list of the files taken then: a copy written on a thread could rename
    // its temporary file away under that list. In memory it costs nothing.
    const bool atOnce = true;
#else
    const bool atOnce = !WorkerThreadsAvailable();
#endif
    if (atOnce) {
        std::string error;
        if (!WriteBackup(path, rows, error)) error_ = error;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        next_.emplace(std::move(path), std::move(rows));
        // The thread starts with the first snapshot, and the destructor joins it only if it was
        // started.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

void BackupWriter::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !next_ && !writing_; });
}

std::string BackupWriter::TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, {});
}

void BackupWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || next_; });
        if (!next_) return;  // stopping with nothing left to write
        auto [path, rows] = std::move(*next_);
        next_.reset();
        // Set under the same lock that empties next_, so Wait can't see both clear while a write
        // is still to come.
        writing_ = true;
        // Released during the slow disk work, so a Post from the main thread needn't wait for it.
        lock.unlock();
        std::string error;
        const bool ok = WriteBackup(path, rows, error);
        lock.lock();
        writing_ = false;
        if (!ok) error_ = error;
        // Wait and Run sleep on the same condition variable, so all are woken and each tests its
        // own condition.
        changed_.notify_all();
    }
}

TempCopy::TempCopy() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "washday-store-XXXXXX").string();
    if (ec) pattern = "/tmp/washday-store-XXXXXX";
    // mkdtemp fills in the X's and creates a folder only this user can enter. On failure dir_
    // stays empty, which makes Add return false and leaves the destructor nothing to remove.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
}

TempCopy::~TempCopy() {
    if (dir_.empty()) return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool TempCopy::Add(const fs::path& source, const std::string& name) {
    if (dir_.empty()) return false;
    const auto bytes = ReadPlainFile(source, false);
    if (!bytes) return false;
    const fs::path target = dir_ / name;
    // O_EXCL makes adding the same name twice fail instead of overwriting the first copy.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, *bytes);
    ::close(fd);
    return ok;
}

namespace {

// Adds every kv row one query reads before it stops (at the end or at a
// damaged page); rows already found are kept.
void Gather(sqlite3* db, const char* sql, Rows& rows, const std::string* key = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;
    }
    // SQLITE_STATIC means SQLite makes no copy, so key must stay unchanged until the statement is
    // finalized.
    if (key) sqlite3_bind_text64(stmt, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // A look-up by key selects the value alone, in column 0, and takes the name from key; a
        // scan has the key in column 0 and the value in 1.
        const int k = key ? -1 : 0;
        const int v = key ? 0 : 1;
        if (sqlite3_column_type(stmt, v) != SQLITE_TEXT) continue;
        if (k >= 0 && sqlite3_column_type(stmt, k) != SQLITE_TEXT) continue;
        std::string name =
            key ? *key
                : std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, k)),
                              static_cast<size_t>(sqlite3_column_bytes(stmt, k)));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, v));
        rows.emplace(
            std::move(name),
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, v))));
    }
    sqlite3_finalize(stmt);
}

// Puts SQLite's own header string back over a damaged one.
void MendHeader(const fs::path& path) {
    static const char HEADER[16] = "SQLite format 3";  // with its closing zero
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    char head[16] = {};
    // A file shorter than 16 bytes is left alone, and an intact header is not rewritten.
    if (::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
        std::memcmp(head, HEADER, sizeof head) != 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, HEADER, sizeof HEADER, 0);
    }
    ::close(fd);
}

}  // namespace

Rows SalvageRows(const fs::path& path, const Rows& hint) {
    Rows rows;
    TempCopy copy;
    if (!copy.Add(path, "salvage.db")) return rows;
    // The log may be absent, so the result is ignored. SQLite finds it only under the database's
    // name plus "-wal".
    copy.Add(path.string() + "-wal", "salvage.db-wal");
    const fs::path file = copy.Path("salvage.db");
    // Must precede the open, because SQLite refuses a file whose header string is wrong.
    MendHeader(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Makes SQLite check cell sizes as it loads a page, so damage shows up as an error sooner.
        sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
        Gather(db, "SELECT key, value FROM kv ORDER BY rowid", rows);
        // The first scan ends at a damaged page; this one comes from the other end and collects
        // rows beyond it.
        Gather(db, "SELECT key, value FROM kv ORDER BY rowid DESC", rows);
        // Rows between two damaged pages escape both scans, but a look-up by key may still reach
        // them. Only the hint's keys are used; its values never enter the result.
        for (const auto& [key, value] : hint) {
            (void)value;
            Gather(db, "SELECT value FROM kv WHERE key = ?1", rows, &key);
        }
    }
    // Needed after a failed open as well, which can still leave a handle; closing null does
    // nothing.
    sqlite3_close(db);
    return rows;
}

}  // namespace engine::store_detail
