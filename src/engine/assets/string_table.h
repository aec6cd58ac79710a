#pragma once
// The words a player reads, one table per language: "Text/<code>" in the
// asset store (assets/Text/en.json, ja.json, es.json), a flat JSON object of
// dotted ids and texts ("title.tap_to_play": "Tap to play"). Code names a
// text by its id; log messages and object names stay English in code.
//
// A text the current language's table lacks is taken from English, with one
// warning naming the id (once per id and language, not per frame); one that
// English lacks too shows its id, with one warning. Numbers go in through
// placeholders: "LEVEL {level}" is filled by Tr("game.level", {{"level", "5"}}).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class StringTable {
  public:
    using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    // The text under `id` in the current language (Language::Current()).
    static std::string Get(std::string_view id);
    // Get, with every "{name}" of `values` replaced by its value.
    static std::string Format(std::string_view id, Values values);
    // `text` with every "{name}" of `values` replaced by its value; other
    // braces are kept as they are.
    static std::string Fill(std::string_view text, Values values);

    // The ids and texts of one language's table as shipped, sorted by id
    // (empty when it has none); nothing is taken from English.
    static std::vector<std::pair<std::string, std::string>> Entries(std::string_view language);

    // Forgets the tables read and the warnings given, so the next look-up
    // reads them again (after the asset folder changed, in tests).
    static void Reset();
};

// Shorthands for scene builders and views.
inline std::string Tr(std::string_view id) {
    return StringTable::Get(id);
}
inline std::string Tr(std::string_view id, StringTable::Values values) {
    return StringTable::Format(id, values);
}

}  // namespace engine
