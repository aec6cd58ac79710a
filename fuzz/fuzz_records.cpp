// The game's records read from a save.db of arbitrary bytes: the store opens
// it (or moves it aside), the progress and the sound options load or keep
// their values, and saving them again works or fails cleanly, as at boot.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/records/option_data.h"
#include "core/records/save_data.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::Log::LockFilter(engine::LogType::Exception);
        return fs::temp_directory_path() / ("washday-fuzz-records-" + std::to_string(getpid()));
    }();
    std::error_code ec;
    engine::SaveStore::Default().Close();
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / engine::SaveStore::FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::SaveStore::SetDataDir(dir);  // forgets the last input's saving-off state

    template_::SaveData save;
    save.Load();
    template_::OptionData option;
    option.Load();
    if (!option.IsExist()) {
        option.Init();
        option.Save();
    }
    save.level += 1;
    save.Save();
    save.Load();
    engine::SaveStore::Default().Close();
    return 0;
}
