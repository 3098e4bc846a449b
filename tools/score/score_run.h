#pragma once
// Scores a log's rows through the contest core in the order given, as a logger feeds them, and
// keeps what the operator needs to see why the score is what it is: each QSO's points and new
// multipliers, the counts of the summary line, and warnings counted once per kind.
#include <concepts>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "log_rows.h"
#include "logs/warnings.h"
#include "scoring/contest.h"

namespace vdx::score {

struct QsoOutcome {
  int Points = 0;  // -1 for a duplicate
  bool NewOblast = false, NewDxcc = false;
  Text Oblast;  // the oblast code of the report, or empty
};

// Warnings change no figure; each code is counted, with its first example (logs/warnings.h
// has what each says).
struct Warning {
  logs::WarningCode Code{};
  long long Count = 0;
  Text Example;
  Text Detail;  // what the code's text names, where it names something (the tags a header lacks)

  Text Kind() const { return logs::KindText(Code, Detail); }  // the plural, or the statement
  Text Singular() const { return logs::SingularText(Code, Detail); }
  bool Statement() const { return logs::TextOf(Code).Once; }
};

class WarningTally {
 public:
  // example() makes the example text; it is called for the first of a code only.
  template <typename Example>
  requires std::invocable<Example>
  void Add(logs::WarningCode code, Example&& example, std::string_view detail = {}) {
    const auto [it, added] = index_.emplace(code, items_.size());
    if (added) items_.push_back({code, 0, Text(example()), Text(detail)});
    items_[it->second].Count += 1;
  }
  void Add(logs::WarningCode code, const Text& example, std::string_view detail = {}) {
    Add(
        code, [&] { return example; }, detail);
  }
  // In the order first met.
  const std::vector<Warning>& Items() const { return items_; }

 private:
  std::vector<Warning> items_;
  std::unordered_map<logs::WarningCode, size_t> index_;
};

struct OwnStationTexts {
  Text DxccPrefix, Continent;
};

// The own station of a log by its callsign: the country cty.dat gives it (with a warning when it
// knows none); the contest's home station when the log names no callsign (the caller says why).
OwnStationTexts OwnStationOfCall(const Text& ownCall, const logs::CtyDat& cty, WarningTally& warnings);

struct ScoreRun {
  std::unique_ptr<TContest> Contest = std::make_unique<TContest>();
  std::vector<QsoOutcome> Outcomes;  // one per row
  long long Duplicates = 0, OutsideGrid = 0;
};

// oblastCodes: the codes of the domestic multiplier list, or nullopt when none was read.
ScoreRun ScoreRows(const LogRows& rows, const OwnStationTexts& own,
                   const std::optional<std::unordered_set<Text>>& oblastCodes, WarningTally& warnings);

}  // namespace vdx::score
