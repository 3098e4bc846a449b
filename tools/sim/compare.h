#pragma once
// How well a check's statuses (its qsos.csv) agree with a simulated contest's truth.csv: per
// status, recall and precision; over all removals (the statuses that do not count), how many of
// the removals the logs show were found, how many removals were right, and how many valid QSOs
// were removed; for the matched QSOs, whether the partner's line is the right one. The lines of
// superseded files (a log sent again) are counted apart: they share log and line with the file in
// force, and a check gives them no status of a QSO.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::sim {

struct KindTally {
  long Expected = 0, Given = 0, Both = 0;
  double Recall() const { return Expected ? static_cast<double>(Both) / static_cast<double>(Expected) : 1.0; }
  double Precision() const { return Given ? static_cast<double>(Both) / static_cast<double>(Given) : 1.0; }
};

struct Accuracy {
  std::map<std::string, KindTally> Kinds;  // by status
  long Lines = 0;                          // truth rows, the superseded ones apart
  long Superseded = 0;                     // truth rows of superseded files (never joined)
  long SupersededGiven = 0;                // check rows with the status superseded (never joined)
  long Missing = 0;                        // truth rows the check has no row for
  long Extra = 0;                          // check rows the truth has no row for
  KindTally Removals;                      // a removal expected / given / both
  long Valid = 0, ValidRemoved = 0;
  long PartnersChecked = 0, PartnersWrong = 0;  // ok and busted rows whose partner line is known
  // Disagreements, a few of each (expected, given) pair: "LOG line N: expected X, got Y (...)".
  std::vector<std::string> Examples;
  double ValidRemovedShare() const {
    return Valid ? static_cast<double>(ValidRemoved) / static_cast<double>(Valid) : 0;
  }
};

bool IsRemoval(std::string_view status);

// Raises std::runtime_error when a file lacks a column it needs.
Accuracy Compare(std::string_view truthCsv, std::string_view qsosCsv, size_t examplesPerPair = 3);

// A table for people.
std::string Report(const Accuracy& a);

// The fields of one CSV record (RFC 4180 quoting) starting at pos; pos moves past its line end.
std::vector<std::string> CsvRecord(std::string_view text, size_t& pos);

}  // namespace vdx::sim
