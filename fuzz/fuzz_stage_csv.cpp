// A stage table's text: parsing never crashes, whatever the bytes.
#include <cstddef>
#include <cstdint>

#include "core/records/csv_parser.h"
#include "core/records/master_stage_data.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);  // quiet: thousands of bad cells
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvParser::Parse<MasterGame1StageData>(text, "fuzz.csv");
    CsvParser::Parse<MasterGame2StageData>(text, "fuzz.csv");
    CsvParser::Parse<MasterGame4StageData>(text);
    return 0;
}
