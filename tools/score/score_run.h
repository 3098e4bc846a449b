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
#include "scoring/contest.h"

namespace vdx::score {

struct QsoOutcome {
  int Points = 0;  // -1 for a duplicate
  bool NewOblast = false, NewDxcc = false;
  Text Oblast;  // the oblast code of the report, or empty
};

// Warnings change no figure; each kind is counted, with its first example. Kind says it of
// several ("QSOs with ..."), Singular of one; a statement is said once, with no count.
struct Warning {
  Text Kind;
  long long Count = 0;
  Text Example;
  Text Singular;
  bool Statement = false;
};

class WarningTally {
 public:
  // example() makes the example text; it is called for the first of a kind only.
  template <typename Example>
  requires std::invocable<Example>
  void Add(const Text& kind, Example&& example, std::string_view singular = {}) {
    const auto [it, added] = index_.emplace(kind, items_.size());
    if (added) items_.push_back({kind, 0, Text(example()), Text(singular.empty() ? kind : singular), false});
    items_[it->second].Count += 1;
  }
  void Add(const Text& kind, const Text& example, std::string_view singular = {}) {
    Add(
        kind, [&] { return example; }, singular);
  }
  // Said once, whatever the count ("no own callsign in the log ...").
  void State(const Text& statement, const Text& example) {
    Add(statement, example);
    items_[index_.at(statement)].Statement = true;
  }
  const std::vector<Warning>& Items() const { return items_; }

 private:
  std::vector<Warning> items_;
  std::unordered_map<Text, size_t> index_;
};

struct OwnStationTexts {
  Text DxccPrefix, Continent;
};

struct ScoreRun {
  std::unique_ptr<TContest> Contest = std::make_unique<TContest>();
  std::vector<QsoOutcome> Outcomes;  // one per row
  long long Duplicates = 0, OutsideGrid = 0;
};

// oblastCodes: the codes of the domestic multiplier list, or nullopt when none was read.
ScoreRun ScoreRows(const LogRows& rows, const OwnStationTexts& own,
                   const std::optional<std::unordered_set<Text>>& oblastCodes, WarningTally& warnings);

}  // namespace vdx::score
