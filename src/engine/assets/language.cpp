#include "engine/assets/language.h"

#include "engine/assets/assets.h"

namespace engine {

namespace {
std::string& CurrentCode() {
    static std::string code(Language::ENGLISH);
    return code;
}
}  // namespace

const std::string& Language::Current() {
    return CurrentCode();
}

void Language::SetCurrent(std::string code) {
    CurrentCode() = code.empty() ? std::string(ENGLISH) : std::move(code);
}

std::string Language::LocalizedAssetPath(std::string_view path) {
    const std::string& code = Current();
    if (code == ENGLISH) return std::string(path);
    const size_t slash = path.rfind('/');
    std::string localized = slash == std::string_view::npos
                                ? code + "/" + std::string(path)
                                : std::string(path.substr(0, slash + 1)) + code + "/" +
                                      std::string(path.substr(slash + 1));
    return Assets::Exists(localized) ? localized : std::string(path);
}

}  // namespace engine
