#pragma once
// Reads a stage table shipped as a CSV asset ("MasterData/Game1Stage"). A table
// that is missing, empty or has no usable row is reported once (when the build
// ships that mini-game) and remembered, so it is not read again this run; every
// message names the file and, for a row, its line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/csv_parser.h"

class StageTableLoader {
  public:
    StageTableLoader() = delete;

    // The table's rows; nothing when it can't be used. shipped: the build has
    // the table's mini-game, so a missing table is an error worth a message.
    // A row that `check` finds fault with is reported (file and line) and
    // left out.
    template <class Row>
    static std::optional<std::vector<Row>> Load(std::string_view asset, bool shipped,
                                                const CsvParser::RowCheck<Row>& check = {}) {
        std::optional<std::string> text = ReadText(asset, shipped);
        if (!text) return std::nullopt;
        auto rows = CsvParser::Parse<Row>(*text, FileName(asset), check);
        if (!rows) Failed(asset, "has no usable row");
        return rows;
    }

    // Forgets the tables that failed (the asset folder changed).
    static void ForgetFailures();

  private:
    // The table's text; nothing (reported when shipped) when missing or failed before.
    static std::optional<std::string> ReadText(std::string_view asset, bool shipped);
    static std::string FileName(std::string_view asset);
    static void Failed(std::string_view asset, const std::string& why);
};
