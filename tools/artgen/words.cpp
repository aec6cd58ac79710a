#include "words.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace artgen {

namespace {

constexpr const char* PREFIX = "picture.";

std::optional<std::map<std::string, std::string>> ReadTable(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read the text table %s\n", file.c_str());
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        std::fprintf(stderr, "artgen: %s is not a JSON object of texts\n", file.c_str());
        return std::nullopt;
    }
    std::map<std::string, std::string> words;
    for (const auto& [id, text] : json.items()) {
        if (id.rfind(PREFIX, 0) != 0) continue;
        if (!text.is_string() || text.get<std::string>().empty()) {
            std::fprintf(stderr, "artgen: %s: \"%s\" is not a text\n", file.c_str(), id.c_str());
            return std::nullopt;
        }
        words[id] = text.get<std::string>();
    }
    return words;
}

}  // namespace

std::optional<Words> Words::Load(const std::string& dir, const std::vector<std::string>& codes) {
    Words w;
    for (const std::string& code : codes) {
        auto table = ReadTable(dir + "/" + code + ".json");
        if (!table) return std::nullopt;
        w.codes_.push_back(code);
        w.words_[code] = std::move(*table);
    }
    if (w.codes_.empty() || w.codes_.front() != ENGLISH) {
        std::fprintf(stderr, "artgen: the languages must start with English\n");
        return std::nullopt;
    }
    bool complete = true;
    for (const auto& [id, text] : w.words_[ENGLISH])
        for (const std::string& code : w.codes_)
            if (!w.words_[code].count(id)) {
                std::fprintf(stderr, "artgen: %s/%s.json has no \"%s\"\n", dir.c_str(),
                             code.c_str(), id.c_str());
                complete = false;
            }
    if (!complete) return std::nullopt;
    return w;
}

std::vector<std::string> Words::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, text] : words_.at(ENGLISH)) ids.push_back(id);
    return ids;
}

const std::string& Words::Get(const std::string& code, const std::string& id) const {
    const auto table = words_.find(code);
    if (table == words_.end()) throw std::out_of_range("artgen: no text table for " + code);
    const auto word = table->second.find(id);
    if (word == table->second.end())
        throw std::out_of_range("artgen: the " + code + " text table has no \"" + id + "\"");
    return word->second;
}

std::string Words::PathFor(const std::string& assetPath, const std::string& code) {
    if (code == ENGLISH) return assetPath;
    const size_t slash = assetPath.rfind('/');
    if (slash == std::string::npos) return code + "/" + assetPath;
    return assetPath.substr(0, slash + 1) + code + "/" + assetPath.substr(slash + 1);
}

}  // namespace artgen
