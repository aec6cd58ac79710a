#pragma once
// The words drawn into pictures, in every language the game ships: the
// "picture.*" entries of the game's text tables (assets/Text/<code>.json),
// so a picture says what the tables say. English pictures keep their path;
// another language's copy goes in a folder named for it beside the English
// one ("Textures/Captions/great" -> "Textures/Captions/ja/great").
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

class Words {
  public:
    static constexpr const char* ENGLISH = "en";

    // Reads <dir>/<code>.json for each code, English first. Nothing (and
    // the reason on stderr) when a table is missing or unreadable, or when a
    // language lacks a picture word that English has.
    static std::optional<Words> Load(const std::string& dir, const std::vector<std::string>& codes);

    const std::vector<std::string>& Languages() const { return codes_; }
    // Every picture word's id (the English table's).
    std::vector<std::string> Ids() const;
    // The word `id` ("picture.caption.great") in language `code`. Throws
    // std::out_of_range for an id no table has: a generator asking for a
    // word the tables don't define is a build error.
    const std::string& Get(const std::string& code, const std::string& id) const;

    // Where language `code`'s copy of the picture `assetPath` goes.
    static std::string PathFor(const std::string& assetPath, const std::string& code);

  private:
    std::vector<std::string> codes_;
    std::map<std::string, std::map<std::string, std::string>> words_;  // code -> id -> text
};

}  // namespace artgen
