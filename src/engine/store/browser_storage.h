#pragma once
// The browser's persistent storage under the save folder (engine internal, the
// store's only link to the page). In the browser build the page mounts
// IndexedDB at SaveDir() and loads it before the game starts; the store asks
// here whether that worked, and hands every finished write to Flush, which
// copies the folder to IndexedDB. Outside a browser all of this is a no-op.
#include <functional>
#include <string>

namespace engine::browser_storage {

// Where the page mounts the persistent storage ("/saves"): the default data
// folder in the browser build. Empty outside a browser.
const char* SaveDir();

// Why the page could not load or reach its persistent storage (IndexedDB
// blocked or missing); empty when it could, and always outside a browser.
std::string StartupProblem();

// Starts copying the save folder to the persistent storage. The copy runs in
// the background; one asked for while another runs follows it. A copy that
// fails (storage full, blocked, gone) calls the failure listener.
void Flush();
void SetFlushFailureListener(std::function<void(const std::string& reason)> listener);

// SQLite's journal for the store: the write-ahead log on the desktop; in the
// browser, whose file system has no shared memory, the rollback journal.
const char* JournalMode();

}  // namespace engine::browser_storage
