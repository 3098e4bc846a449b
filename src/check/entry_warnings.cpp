#include "check/entry_warnings.h"

#include "logs/cabrillo_reader.h"

#include "logs/band_mode.h"

namespace vdx::check {
namespace {

// The QSO lines of a log that a test finds against its category: how many, and the first.
struct Against {
  long long Count = 0;
  const CheckQso* First = nullptr;
  void Add(const CheckQso& q) {
    if (Count++ == 0) First = &q;
  }
};

Text Lines(long long n) { return std::to_string(n) + (n == 1 ? " QSO line" : " QSO lines"); }

// A category value with its article as it is read out: "an 80M", "an SSB", "a 40M", "a CW".
Text WithArticle(std::string_view value) {
  // Said with a vowel first: 8 (eight, eighty), 11 and 18 (eleven, eighteen), a vowel, and the
  // letters of an initialism whose name begins with one (F, H, L, M, N, R, S, X).
  const bool initialism = value.size() > 1 && value.find_first_of("AEIOU") == std::string_view::npos;
  const bool vowel = value.starts_with('8') || value.starts_with("11") || value.starts_with("18") ||
                     (!value.empty() && Text("AEIOU").find(value.front()) != Text::npos) ||
                     (initialism && Text("FHLMNRSX").find(value.front()) != Text::npos);
  return (vowel ? "an " : "a ") + Text(value);
}

}  // namespace

bool ModeFitsCategory(std::string_view categoryMode, std::string_view mode) {
  const bool phone = mode == "SSB" || mode == "AM";
  if (categoryMode.empty() || categoryMode == "MIXED") return true;
  if (categoryMode == "SSB") return phone;
  if (categoryMode == "CW" || categoryMode == "FM" || categoryMode == "RTTY") return mode == categoryMode;
  if (categoryMode == "DIGI") return mode != "CW" && mode != "FM" && !phone;
  return true;  // a mode the check does not know: nothing to hold the QSOs to
}

void WarnEntries(ContestLogs& logs, const CheckResult& result, const ContestRules& rules) {
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i) {
    CheckLog& l = logs.Logs[i];
    l.Warnings.clear();
    if (l.Superseded) continue;
    if (!l.ContestTag.empty() && !rules.IsCabrilloName(l.ContestTag)) {
      Text ids;
      for (const std::string_view n : rules.CabrilloNames) ids.append(ids.empty() ? "" : " or ").append(n);
      l.Warnings.push_back(
          {EntryWarningKind::OtherContest,
           "CONTEST: " + l.ContestTag + " is another contest than the " + Text(rules.Name) + " (" + ids + ")"});
    }
    if (!l.ClaimedTag.empty() && !l.Checklog && i < result.Logs.size()) {
      const std::int64_t recomputed = result.Logs[i].Claimed.Score();
      const std::optional<std::int64_t> claimed = logs::ClaimedScoreOf(l.ClaimedTag);
      if (!claimed)
        l.Warnings.push_back({EntryWarningKind::ClaimedScore, "CLAIMED-SCORE: " + l.ClaimedTag +
                                                                  " is no whole number; the log claims " +
                                                                  std::to_string(recomputed) + " by the rules"});
      else if (*claimed != recomputed)
        l.Warnings.push_back({EntryWarningKind::ClaimedScore, "CLAIMED-SCORE: " + std::to_string(*claimed) +
                                                                  " in the header, but the log claims " +
                                                                  std::to_string(recomputed) + " by the rules"});
    }
    if (l.Checklog) continue;
    const Text& band = l.Entry.Of(CategoryTag::Band);
    const Text& mode = l.Entry.Of(CategoryTag::Mode);
    // A single band is one the readers' band texts have a category name for (40M, 2M, ...).
    const bool singleBand = !band.empty() && band != "ALL" && band.back() == 'M';
    Against bands, modes;
    for (std::uint32_t k = l.First; k < l.First + l.Count; ++k) {
      const CheckQso& q = logs.Qsos[k];
      if (q.status == Status::Struck) continue;  // struck out, as a single-band entry may strike its other bands
      if (singleBand && logs::CabrilloCategoryBandOf(logs.BandText(q)) != band) bands.Add(q);
      if (!ModeFitsCategory(mode, logs.ModeText(q))) modes.Add(q);
    }
    if (bands.Count > 0)
      l.Warnings.push_back({EntryWarningKind::BandOfEntry, WithArticle(band) + " entry with " + Lines(bands.Count) +
                                                               " on other bands (first: line " +
                                                               std::to_string(bands.First->line) + ", " +
                                                               Text(logs.BandText(*bands.First)) + " MHz)"});
    if (modes.Count > 0)
      l.Warnings.push_back({EntryWarningKind::ModeOfEntry,
                            WithArticle(mode) + " entry with " + Lines(modes.Count) + " in other modes (first: line " +
                                std::to_string(modes.First->line) + ", " + Text(logs.ModeText(*modes.First)) + ")"});
  }
}

}  // namespace vdx::check
