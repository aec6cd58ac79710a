#pragma once
// The save-file store: one small SQLite database ("save.db") in the player's data
// folder holding text values under text keys. Every write is committed durably
// (full sync), so a save that returned true survives a crash or a power cut.
// After each write a last-known-good copy of every value goes to
// "save.db.backup" (written on a thread of its own, synced and renamed into
// place, so the frame that saves pays no second sync).
//
// Opening checks before it changes anything: the file's kind is looked at
// first (a folder, a pipe or a link to nothing is never opened, so nothing
// waits on it), then it is opened read-only and checked. A file that is not a
// readable database, a database of some other program (tables but no "kv"), or
// one holding no table while its copy holds values, is moved aside untouched as
// "save.db.corrupt-<unix time>" (kept, with its journal), an error is logged,
// and a fresh store is filled from the last good copy plus whatever rows can
// still be read from the damaged file (those are the newer). TakeRecovery then
// tells what happened, once, so the game can tell the player. A store from
// before the copy existed opens as ever and gets its copy when it opens for
// writing.
// In a read-only folder a write-ahead log without its shared-memory file is
// read from a private copy, so the newest saved values show.
//
// One folder, one writer: the store holds an exclusive lock on
// "save.db.lock" (never followed through a link) while it is open. A write
// that finds the file busy (another program holding SQLite's lock for a
// moment) waits a few milliseconds, then keeps the value in memory and tries
// again at the next write or at Retry: saving stays on. When it cannot write
// at all — a read-only folder or file, a full disk, a failed write, or another
// copy of the game holding the lock — it opens the file read-only so the saved
// values still load, and saving is off: the reason is logged, the saving-off
// listener is told once per run, and later saves are kept in memory only
// (Load returns them), so the game plays on without losing its place. Saving
// comes back only when the other copy lets the lock go (Retry notices); the
// values kept in memory are then written.
//
// Other failures throw SaveStoreError carrying a readable message; the game's
// records catch it, log it and report false. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SaveStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SaveStore {
  public:
    static constexpr const char* FILE_NAME = "save.db";
    static constexpr const char* LOCK_FILE_NAME = "save.db.lock";
    static constexpr const char* BACKUP_FILE_NAME = "save.db.backup";

    // What opening did with a damaged save.db (see TakeRecovery).
    enum class RecoveryOutcome {
        Restored,     // the saved values were put back in a fresh store
        NotRestored,  // nothing could be read back: the store starts afresh
    };
    struct Recovery {
        RecoveryOutcome outcome = RecoveryOutcome::NotRestored;
        std::filesystem::path keptAs;  // where the damaged file was moved
        std::string reason;            // what was wrong with it
    };

    // A store on "<dataDir>/save.db". Nothing is touched until the first
    // operation, which creates the folder and the database when missing. An empty
    // dataDir means the default data folder (see DefaultDataDir).
    explicit SaveStore(std::filesystem::path dataDir = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Inserts or replaces the text under key, in one durable transaction; true
    // when it reached the file. False when the file is busy (the text waits in
    // memory and is written at the next write or Retry) or saving is off (the
    // text is kept in memory only, see IsSavingOff). Load sees it either way.
    bool Save(std::string_view key, std::string_view text);
    // The text under key; nothing when the key is absent.
    std::optional<std::string> Load(std::string_view key);
    bool Exists(std::string_view key);
    // Removes the key; true when there was a value to remove.
    bool Delete(std::string_view key);

    // True once the store found it cannot write for this run; saves since then
    // live in memory only. Opens the store when it is not open yet.
    bool IsSavingOff();
    // Why saving is off (empty while it is on), e.g. "<dir>/save.db is read-only".
    const std::string& SavingOffReason() const;
    // Saves that did not reach the disk this run.
    int FailedSaveCount() const;
    // Whether values are waiting in memory for a busy file.
    bool HasWaitingSaves() const;

    // Tries again what waits, at once: values held back by a busy file, and,
    // while another copy of the game holds the folder, its lock (when it is
    // free the store opens for writing and writes what it kept). Cheap when
    // nothing waits; never opens a store that is not open. The game calls it
    // a few times a second.
    void Retry();

    // What opening found and did when save.db was damaged, once per damage;
    // nothing otherwise. Does not open the store.
    std::optional<Recovery> TakeRecovery();

    // Opens the store now rather than at the first operation: opening reads
    // every value and checks the file, which a game does while nothing is on
    // screen yet instead of in a frame of play. Nothing when already open.
    void Open();

    // Closes the database (and its lock) after the backup copy is written; the
    // next operation opens it again. Values waiting for a busy file get a last
    // try (waiting up to a fifth of a second). Values still kept in memory stay
    // until SetDataDir.
    void Close();
    // The folder in use: the one given, else the default rule. May throw when
    // no default folder can be found.
    std::filesystem::path DataDir() const;
    std::filesystem::path FilePath() const { return DataDir() / FILE_NAME; }

    // The process-wide store the game's records use.
    static SaveStore& Default();

    // Points the process-wide store at dir (the --data-dir command-line option;
    // on phones the platform layer passes the app's private files folder). Call
    // it before the first record is loaded; calling it later closes the current
    // file, forgets the saving-off state and the next operation opens
    // "<dir>/save.db". An empty path returns to the default rule. The folder is
    // created when missing.
    static void SetDataDir(std::filesystem::path dir);

    // Called once per run of a store, with the reason, when saving turns off
    // (the game shows the player that progress can't be saved). Applies to every
    // store; an empty function removes it.
    static void SetSavingOffListener(std::function<void(const std::string& reason)> listener);

    // The per-user data folder: "$XDG_DATA_HOME/washday" when XDG_DATA_HOME is
    // an absolute path, otherwise "<home>/.local/share/washday". Empty when no
    // home folder is known.
    static std::filesystem::path DefaultDataDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
