#include "check/result_columns.h"

namespace vdx::check {
namespace {

constexpr ResultColumn Number(std::string_view name, std::string_view heading,
                              std::int64_t (*value)(const ResultRow&)) {
  return {name, heading, ColumnKind::Number, PageCell::Plain, value, nullptr};
}

constexpr ResultColumn TextColumn(std::string_view name, std::string_view heading, PageCell page,
                                  std::string_view (*value)(const ResultRow&)) {
  return {name, heading, ColumnKind::Text, page, nullptr, value};
}

constexpr ResultColumn kColumns[] = {
    // A checklog is not ranked: its rank is empty.
    {"rank", "Rank", ColumnKind::Number, PageCell::Plain, [](const ResultRow& r) -> std::int64_t { return r.Rank; },
     nullptr, [](const ResultRow& r) { return r.Rank > 0; }},
    TextColumn("call", "Call", PageCell::LogLink, [](const ResultRow& r) -> std::string_view { return r.Log.Call; }),
    TextColumn("category", "Category", PageCell::Heading,
               [](const ResultRow& r) -> std::string_view { return r.Log.Category; }),
    Number("claimed_score", "Claimed", [](const ResultRow& r) { return r.Result.Claimed.Score(); }),
    Number("qsos", "QSOs", [](const ResultRow& r) -> std::int64_t { return r.Log.Claimed(); }),
    Number("valid", "Valid", [](const ResultRow& r) { return r.Result.Valid(); }),
    Number("dupe", "Dupe", [](const ResultRow& r) { return r.Result.Of(Status::Dupe); }),
    Number("nil", "NIL", [](const ResultRow& r) { return r.Result.Of(Status::Nil); }),
    Number("busted_call", "Busted call", [](const ResultRow& r) { return r.Result.Of(Status::BustedCall); }),
    Number("busted_exch", "Busted exch", [](const ResultRow& r) { return r.Result.Of(Status::BustedExch); }),
    Number("unverified", "Unverified", [](const ResultRow& r) { return r.Result.Of(Status::Unverified); }),
    Number("unique", "Unique", [](const ResultRow& r) { return r.Result.Of(Status::Unique); }),
    Number("points", "Points", [](const ResultRow& r) -> std::int64_t { return r.Result.Checked.Points; }),
    Number("oblast", "Oblast", [](const ResultRow& r) -> std::int64_t { return r.Result.Checked.Oblasts; }),
    Number("dxcc", "DXCC", [](const ResultRow& r) -> std::int64_t { return r.Result.Checked.Dxcc; }),
    Number("score", "Score", [](const ResultRow& r) { return r.Result.Checked.Score(); }),
    Number("clock_offset", "Clock offset", [](const ResultRow& r) -> std::int64_t { return r.Result.ClockOffset; }),
};

}  // namespace

std::span<const ResultColumn> ResultColumns() { return kColumns; }

}  // namespace vdx::check
