#include "compare.h"

#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include "base/escape.h"

namespace vdx::sim {
namespace {

constexpr std::string_view kSuperseded = "superseded";

struct Table {
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
  size_t Column(const std::string& name, const char* file) const {
    for (size_t i = 0; i < Header.size(); ++i)
      if (Header[i] == name) return i;
    throw std::runtime_error(std::string(file) + " has no column " + name);
  }
};

Table Parse(std::string_view text) {
  Table t;
  size_t pos = 0;
  if (pos < text.size()) t.Header = CsvRecord(text, pos);
  while (pos < text.size()) {
    auto r = CsvRecord(text, pos);
    if (r.size() == 1 && r[0].empty()) continue;
    t.Rows.push_back(std::move(r));
  }
  return t;
}

const std::string& Field(const std::vector<std::string>& r, size_t i) {
  static const std::string none;
  return i < r.size() ? r[i] : none;
}

}  // namespace

bool IsRemoval(std::string_view s) {
  return s == "dupe" || s == "nil" || s == "busted_call" || s == "busted_exch" || s == "out_of_period";
}

std::vector<std::string> CsvRecord(std::string_view text, size_t& pos) { return ReadCsvRecord(text, pos); }

Accuracy Compare(std::string_view truthCsv, std::string_view qsosCsv, size_t examplesPerPair) {
  const Table truth = Parse(truthCsv), got = Parse(qsosCsv);
  const size_t tLog = truth.Column("log", "truth.csv"), tLine = truth.Column("line", "truth.csv"),
               tStatus = truth.Column("status", "truth.csv"), tPartner = truth.Column("partner_line", "truth.csv"),
               tInjected = truth.Column("injected", "truth.csv");
  const size_t gLog = got.Column("log", "qsos.csv"), gLine = got.Column("line", "qsos.csv"),
               gStatus = got.Column("status", "qsos.csv"), gPartner = got.Column("partner_line", "qsos.csv");
  std::unordered_map<std::string, const std::vector<std::string>*> given;
  Accuracy a;
  // A superseded file's lines share their log and line numbers with the file in force: they are
  // counted, not joined. Which file a check put in force shows in the joined lines.
  for (const auto& r : got.Rows) {
    if (Field(r, gStatus) == kSuperseded) ++a.SupersededGiven;
    else given.emplace(Field(r, gLog) + '\n' + Field(r, gLine), &r);
  }
  std::map<std::string, size_t> shown;
  for (const auto& r : truth.Rows) {
    const std::string& want = Field(r, tStatus);
    if (want == kSuperseded) {
      ++a.Superseded;
      continue;
    }
    ++a.Lines;
    const auto it = given.find(Field(r, tLog) + '\n' + Field(r, tLine));
    if (it == given.end()) {
      ++a.Missing;
      continue;
    }
    const auto& g = *it->second;
    given.erase(it);
    const std::string& have = Field(g, gStatus);
    ++a.Kinds[want].Expected;
    ++a.Kinds[have].Given;
    if (want == have) ++a.Kinds[want].Both;
    const bool wantRemoved = IsRemoval(want), haveRemoved = IsRemoval(have);
    a.Removals.Expected += wantRemoved;
    a.Removals.Given += haveRemoved;
    a.Removals.Both += wantRemoved && haveRemoved;
    if (!wantRemoved) {
      ++a.Valid;
      a.ValidRemoved += haveRemoved;
    }
    if (want == have && !Field(r, tPartner).empty()) {
      ++a.PartnersChecked;
      if (Field(r, tPartner) != Field(g, gPartner)) {
        ++a.PartnersWrong;
        if (shown["partner"]++ < examplesPerPair)
          a.Examples.push_back(Field(r, tLog) + " line " + Field(r, tLine) + ": " + want + " with line " +
                               Field(r, tPartner) + " of the partner's log, the check names line " +
                               Field(g, gPartner));
      }
    }
    if (want != have && shown[want + '>' + have]++ < examplesPerPair) {
      std::string e = Field(r, tLog) + " line " + Field(r, tLine) + ": expected " + want + ", got " + have;
      if (!Field(r, tInjected).empty()) e += " (" + Field(r, tInjected) + ")";
      a.Examples.push_back(e);
    }
  }
  a.Extra = static_cast<long>(given.size());
  return a;
}

std::string Report(const Accuracy& a) {
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-14s %9s %9s %9s %8s %9s\n", "status", "expected", "given", "agreed", "recall",
                "precision");
  out += buf;
  for (const auto& [kind, t] : a.Kinds) {
    std::snprintf(buf, sizeof buf, "%-14s %9ld %9ld %9ld %8.4f %9.4f\n", kind.c_str(), t.Expected, t.Given, t.Both,
                  t.Recall(), t.Precision());
    out += buf;
  }
  std::snprintf(buf, sizeof buf,
                "lines %ld (missing from the check %ld, unknown to the truth %ld)\n"
                "removals found %.4f (%ld of %ld the logs show), removal precision %.4f (%ld of %ld)\n"
                "valid QSOs removed %.5f (%ld of %ld); partner lines wrong %ld of %ld\n",
                a.Lines, a.Missing, a.Extra, a.Removals.Recall(), a.Removals.Both, a.Removals.Expected,
                a.Removals.Precision(), a.Removals.Both, a.Removals.Given, a.ValidRemovedShare(), a.ValidRemoved,
                a.Valid, a.PartnersWrong, a.PartnersChecked);
  out += buf;
  if (a.Superseded || a.SupersededGiven) {
    std::snprintf(buf, sizeof buf, "superseded lines %ld (the check names %ld)\n", a.Superseded, a.SupersededGiven);
    out += buf;
  }
  for (const auto& e : a.Examples) out += "  " + e + "\n";
  return out;
}

}  // namespace vdx::sim
