#pragma once
// The save-file store: one small SQLite database ("save.db") in the player's data
// folder holding text values under text keys. Every write is committed durably
// (full sync), so a save that returned survives a crash or a power cut.
//
// Failures throw SaveStoreError carrying a readable message; the game's records
// catch it, log it and report false. A save.db that is not a readable database
// is moved aside as "save.db.corrupt-<unix time>" (kept for recovery), an error
// is logged and a fresh store is started, so saving keeps working.
//
// Main thread only.
#include <filesystem>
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

    // A store on "<dataDir>/save.db". Nothing is touched until the first
    // operation, which creates the folder and the database when missing. An empty
    // dataDir means the default data folder (see DefaultDataDir).
    explicit SaveStore(std::filesystem::path dataDir = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Inserts or replaces the text under key, in one durable transaction.
    void Save(std::string_view key, std::string_view text);
    // The text under key; nothing when the key is absent.
    std::optional<std::string> Load(std::string_view key);
    bool Exists(std::string_view key);
    // Removes the key; true when there was a value to remove.
    bool Delete(std::string_view key);

    // Closes the database; the next operation opens it again.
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
    // file and the next operation opens "<dir>/save.db". An empty path returns
    // to the default rule. The folder is created when missing.
    static void SetDataDir(std::filesystem::path dir);

    // The per-user data folder: "$XDG_DATA_HOME/washday" when XDG_DATA_HOME is
    // an absolute path, otherwise "<home>/.local/share/washday". Empty when no
    // home folder is known.
    static std::filesystem::path DefaultDataDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
