// Wavefront OBJ mesh text.
#include <cstddef>
#include <cstdint>

#include "engine/log/log.h"
#include "engine/render/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    engine::Mesh::FromObj(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
