// The save store opening a save.db of arbitrary bytes: it reads it, or moves it
// aside and starts afresh; it never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/store/save_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::Log::LockFilter(engine::LogType::Exception);
        return fs::temp_directory_path() / ("washday-fuzz-store-" + std::to_string(getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "save.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::SaveStore store(dir);
        store.Load("k");
        store.Save("k", "v");
        store.Exists("k");
        store.Delete("k");
    } catch (const engine::SaveStoreError&) {
    }
    return 0;
}
