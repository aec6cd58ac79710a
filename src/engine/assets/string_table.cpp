#include "engine/assets/string_table.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/log/log.h"

namespace engine {

namespace {

using Table = std::unordered_map<std::string, std::string>;

struct Tables {
    std::mutex mutex;
    std::filesystem::path root;  // the asset folder the tables were read from
    std::map<std::string, Table, std::less<>> byLanguage;
    std::set<std::string, std::less<>> warned;  // "<language> <id>"
};

Tables& State() {
    static Tables tables;
    return tables;
}

std::string AssetPath(std::string_view language) {
    return "Text/" + std::string(language);
}

// One language's table, read at its first use. A table that is missing or
// not an object of texts counts as empty (every look-up then falls back).
Table Read(std::string_view language) {
    Table table;
    const std::string path = AssetPath(language);
    if (!Assets::Exists(path)) {
        Log::Warning("The texts of language " + std::string(language) + " (" + path +
                     ") are missing");
        return table;
    }
    const std::optional<std::string> text = Assets::LoadText(path);
    const nlohmann::json json =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(path + " is not a JSON object of texts");
        return table;
    }
    for (const auto& [id, value] : json.items()) {
        if (value.is_string())
            table.emplace(id, value.get<std::string>());
        else
            Log::Warning(path + ": the text " + id + " is not a string; left out");
    }
    return table;
}

const Table& TableOf(Tables& s, std::string_view language) {
    if (s.root != Assets::Root()) {
        s.byLanguage.clear();
        s.root = Assets::Root();
    }
    auto it = s.byLanguage.find(language);
    if (it == s.byLanguage.end())
        it = s.byLanguage.emplace(std::string(language), Read(language)).first;
    return it->second;
}

const std::string* Find(const Table& table, std::string_view id) {
    auto it = table.find(std::string(id));
    return it == table.end() ? nullptr : &it->second;
}

// True the first time `language` and `id` come together.
bool FirstTime(Tables& s, std::string_view language, std::string_view id) {
    return s.warned.insert(std::string(language) + " " + std::string(id)).second;
}

}  // namespace

std::string StringTable::Get(std::string_view id) {
    Tables& s = State();
    std::string warning, result;
    {
        std::lock_guard lock(s.mutex);
        const std::string& language = Language::Current();
        if (const std::string* text = Find(TableOf(s, language), id)) return *text;
        const std::string* english =
            language == Language::ENGLISH ? nullptr : Find(TableOf(s, Language::ENGLISH), id);
        if (english) {
            result = *english;
            if (FirstTime(s, language, id))
                warning = "The text " + std::string(id) + " is missing in " + language +
                          "; the English one is shown";
        } else {
            result = std::string(id);
            if (FirstTime(s, Language::ENGLISH, id))
                warning = "The text " + std::string(id) + " is missing; its id is shown";
        }
    }
    // Outside the lock: a log sink may look a text up itself.
    if (!warning.empty()) Log::Warning(warning);
    return result;
}

std::string StringTable::Fill(std::string_view text, Values values) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const std::pair<std::string_view, std::string_view>* value = nullptr;
        for (const auto& v : values)
            if (v.first == name) value = &v;
        out.append(text.substr(i, open - i));
        if (value) {
            out.append(value->second);
            i = close + 1;
        } else {
            out.push_back('{');
            i = open + 1;
        }
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

std::string StringTable::Format(std::string_view id, Values values) {
    return Fill(Get(id), values);
}

std::vector<std::pair<std::string, std::string>> StringTable::Entries(std::string_view language) {
    Tables& s = State();
    std::lock_guard lock(s.mutex);
    const Table& table = TableOf(s, language);
    std::vector<std::pair<std::string, std::string>> entries(table.begin(), table.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

void StringTable::Reset() {
    Tables& s = State();
    std::lock_guard lock(s.mutex);
    s.byLanguage.clear();
    s.warned.clear();
    s.root.clear();
}

}  // namespace engine
