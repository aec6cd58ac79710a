#pragma once
// The save-file store: one small SQLite database ("save.db") in the player's data
// folder holding text values under text keys. Every write is committed durably
// (full sync), so a save that returned survives a crash or a power cut.
//
// Opening checks before it changes anything: the file is first opened read-only
// and checked; a file that is not a readable database, or a database of some
// other program (tables but no "kv"), is moved aside untouched as
// "save.db.corrupt-<unix time>" (kept for recovery), an error is logged and a
// fresh store is started.
//
// One folder, one writer: the store holds an exclusive lock on
// "save.db.lock" while it is open. When it cannot write — a read-only folder or
// file, a full disk, a failed write, or another copy of the game holding the
// lock — it opens the file read-only so the saved values still load, and
// saving is off for the rest of the run: the reason is logged once, the
// saving-off listener is told once, and later saves are kept in memory only
// (Load returns them), so the game plays on without losing its place. Writes
// never wait for a lock more than a few milliseconds.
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

    // A store on "<dataDir>/save.db". Nothing is touched until the first
    // operation, which creates the folder and the database when missing. An empty
    // dataDir means the default data folder (see DefaultDataDir).
    explicit SaveStore(std::filesystem::path dataDir = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Inserts or replaces the text under key, in one durable transaction. When
    // saving is off the text is kept in memory only (see IsSavingOff).
    void Save(std::string_view key, std::string_view text);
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

    // Closes the database (and its lock); the next operation opens it again.
    // Values kept in memory while saving was off stay until SetDataDir.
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
