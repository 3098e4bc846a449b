#include "robot/validation.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/lines.h"
#include "check/contest_logs.h"
#include "check/log_file.h"
#include "logs/callsign.h"
#include "logs/cabrillo_reader.h"
#include "logs/cabrillo_writer.h"
#include "robot/cabrillo_tags.h"
#include "scoring/contest_rules.h"

namespace vdx::robot {
namespace {

using std::string_view;

// The upload's lines, for quoting the line a message is about (its first kQuoted bytes).
class Lines {
 public:
  static constexpr size_t kQuoted = 200;
  explicit Lines(string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    LineReader r(bytes);
    for (string_view l; r.Next(l);) lines_.push_back(l);
  }
  Text Quote(int line) const {
    if (line < 1 || static_cast<size_t>(line) > lines_.size()) return {};
    const string_view l = lines_[static_cast<size_t>(line) - 1];
    if (l.size() <= kQuoted) return Text(l);
    // Cut before a character's continuation bytes, so that a UTF-8 line keeps its last letter whole.
    size_t cut = kQuoted;
    while (cut > kQuoted - 3 && (static_cast<unsigned char>(l[cut]) & 0xC0) == 0x80) --cut;
    return Text(l.substr(0, cut)) + "...";
  }
  const std::vector<string_view>& All() const { return lines_; }

 private:
  std::vector<string_view> lines_;
};

class Messages {
 public:
  Messages(const Lines& lines, std::vector<Message>& out) : lines_(lines), out_(out) {}
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  // The count of those not listed, as a last message.
  void Finish() {
    if (left_ > 0) out_.push_back({0, "and " + std::to_string(left_) + " more of the same kinds, not listed", {}});
    left_ = 0;
  }
  void Add(int line, Text what) {
    if (out_.size() >= kMessageLimit) {
      ++left_;
      return;
    }
    out_.push_back({line, std::move(what), lines_.Quote(line)});
  }

 private:
  const Lines& lines_;
  std::vector<Message>& out_;
  long long left_ = 0;
};

Text Listed(std::span<const string_view> values) {
  Text out;
  for (const string_view v : values) out.append(out.empty() ? "" : ", ").append(v);
  return out;
}

bool PlausibleEmail(string_view e) {
  const size_t at = e.find('@');
  return e.size() <= 254 && at != string_view::npos && at > 0 && at + 1 < e.size() &&
         e.find_first_of(" \t\r\n<>\"',;") == string_view::npos && e.find('@', at + 1) == string_view::npos;
}

// A text saved as UTF-16 (Windows' "Unicode"): its byte order mark, or an ASCII letter and a NUL
// byte in either order at its start.
bool LooksUtf16(string_view b) {
  if (b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) return true;
  const auto letter = [](char c) { return c >= 0x20 && c < 0x7F; };
  return b.size() >= 4 && ((letter(b[0]) && b[1] == '\0' && letter(b[2]) && b[3] == '\0') ||
                           (b[0] == '\0' && letter(b[1]) && b[2] == '\0' && letter(b[3])));
}

// The header as one record: each tag's value (the last line with it wins) and its line.
struct HeaderView {
  struct Entry {
    int Line = 0;
    Text Value;
  };
  std::vector<std::pair<Text, Entry>> Tags;
  const Entry* Find(string_view tag) const {
    for (auto it = Tags.rbegin(); it != Tags.rend(); ++it)
      if (it->first == tag) return &it->second;
    return nullptr;
  }
  Text Value(string_view tag) const {
    const Entry* e = Find(tag);
    return e == nullptr ? Text() : e->Value;
  }
  int Line(string_view tag) const {
    const Entry* e = Find(tag);
    return e == nullptr ? 0 : e->Line;
  }
};

// Every tag and value of the header against the known ones.
void CheckTags(const HeaderView& header, const ContestWindow& window, Messages& errors, Messages& warnings) {
  for (const auto& [tag, entry] : header.Tags) {
    const TagRule* rule = FindTag(tag);
    if (rule == nullptr) {
      if (tag.starts_with("X-")) continue;  // a logger's own tag, which Cabrillo allows
      const auto near = NearTag(tag);
      warnings.Add(entry.Line,
                   near ? tag + ": did you mean " + Text(*near) + "?" : tag + ": not a Cabrillo tag; ignored");
      continue;
    }
    const Text value = UpperAscii(entry.Value);
    if (!rule->Values.empty() && std::find(rule->Values.begin(), rule->Values.end(), value) == rule->Values.end()) {
      const auto near = NearMiss(value, rule->Values);
      errors.Add(entry.Line, tag + ": '" + entry.Value + "' is none of " + Listed(rule->Values) +
                                 (near ? "; did you mean " + Text(*near) + "?" : Text()));
    }
    // Any of the ids the contest goes by, as the check reads the tag ("Vondrel DX" too).
    if (tag == "CONTEST" && !EqualsIgnoringAsciiCase(value, window.Contest) && !VondrelDx().IsCabrilloName(value)) {
      const std::array<string_view, 1> contest{window.Contest};
      const auto near = NearMiss(value, contest);
      errors.Add(entry.Line, "CONTEST: '" + entry.Value + "'" +
                                 (near ? "; did you mean " + window.Contest + "?"
                                       : " is another contest; this robot takes logs of " + window.Contest));
    }
    if (tag == "CALLSIGN" && !logs::HasCallsignForm(value))
      errors.Add(entry.Line, "CALLSIGN: '" + entry.Value + "' has no callsign's form (letters and digits, like UT0ZZ)");
    // The header's claim changes nothing (the score is recomputed): one that is no number warns.
    if (tag == "CLAIMED-SCORE" && !logs::ClaimedScoreOf(value))
      warnings.Add(entry.Line, "CLAIMED-SCORE: '" + entry.Value + "' is no whole number; ignored");
    if (tag == "EMAIL" && !value.empty() && !PlausibleEmail(entry.Value))
      errors.Add(entry.Line, "EMAIL: '" + entry.Value + "' is no email address");
  }
}

// CATEGORY: of Cabrillo 2.0 ("SINGLE-OP ALL LOW") read as the 3.0 tags it stands for.
void SplitOldCategory(HeaderView& header) {
  const HeaderView::Entry* e = header.Find("CATEGORY");
  if (e == nullptr) return;
  const HeaderView::Entry entry = *e;
  constexpr std::array<std::pair<string_view, std::array<string_view, 7>>, 3> kParts{{
      {"CATEGORY-OPERATOR", {"SINGLE-OP", "MULTI-OP", "CHECKLOG", "", "", "", ""}},
      {"CATEGORY-BAND", {"ALL", "160M", "80M", "40M", "20M", "15M", "10M"}},
      {"CATEGORY-MODE", {"CW", "SSB", "MIXED", "RTTY", "DIGI", "FM", ""}},
  }};
  size_t from = 0;
  const Text v = UpperAscii(entry.Value);
  while (from < v.size()) {
    const size_t end = std::min(v.find(' ', from), v.size());
    const string_view word = string_view(v).substr(from, end - from);
    from = end + 1;
    if (word.empty()) continue;
    for (const auto& [tag, words] : kParts)
      if (header.Find(tag) == nullptr && std::find(words.begin(), words.end(), word) != words.end())
        header.Tags.push_back({Text(tag), {entry.Line, Text(word)}});
  }
  if (header.Find("CATEGORY-MODE") == nullptr) header.Tags.push_back({"CATEGORY-MODE", {entry.Line, "MIXED"}});
}

Text CategoryText(const HeaderView& h) {
  Text out;
  for (const string_view tag : {"CATEGORY-OPERATOR", "CATEGORY-BAND", "CATEGORY-MODE"}) {
    const Text v = UpperAscii(h.Value(tag));
    if (v.empty()) continue;
    out.append(out.empty() ? "" : " ").append(v);
  }
  return out.empty() ? Text("UNKNOWN") : out;
}

bool ModeFits(string_view category, string_view mode) {
  if (category == "MIXED" || category.empty()) return true;
  if (category == "CW" || category == "SSB" || category == "FM") return mode == category;
  if (category == "RTTY") return mode == "RTTY";
  if (category == "DIGI") return mode != "CW" && mode != "SSB" && mode != "FM";
  return true;
}

// The QSO lines against the period and the category.
void CheckQsos(const logs::LogRead& read, const HeaderView& header, const ContestWindow& window,
               const std::unordered_set<Text>* oblastCodes, Messages& errors, Messages& warnings) {
  const Text bandCategory = UpperAscii(header.Value("CATEGORY-BAND"));
  const Text modeCategory = UpperAscii(header.Value("CATEGORY-MODE"));
  const std::optional<string_view> singleBand = BandOfCategory(bandCategory);
  const auto outsidePeriod = [&](std::int32_t minute) {
    const std::int64_t s = std::int64_t{minute} * 60;
    return minute != check::kNoTime && (s < window.PeriodStart || s >= window.PeriodEnd);
  };
  std::vector<std::int32_t> minutes;
  minutes.reserve(read.Qsos.size());
  size_t outside = 0, timed = 0;
  for (const logs::FileQso& q : read.Qsos) {
    const std::int32_t minute = minutes.emplace_back(check::MinutesOf(q.Date, q.Time));
    timed += minute != check::kNoTime ? 1 : 0;
    outside += outsidePeriod(minute) ? 1 : 0;
  }
  // Every line outside is a log whose clock was set to another day or year, as a whole: the check
  // finds that offset from the partners' logs and matches its QSOs by it, so the log is taken,
  // with one warning instead of one per line.
  const bool allOutside = timed > 0 && outside == timed;
  if (allOutside)
    warnings.Add(0,
                 "every QSO is outside the contest period: is the log's clock set to another day or year? "
                 "The check matches its QSOs at the times its partners logged; send a corrected log if you can");
  for (size_t k = 0; k < read.Qsos.size(); ++k) {
    const logs::FileQso& q = read.Qsos[k];
    const std::int32_t minute = minutes[k];
    if (minute == check::kNoTime)
      errors.Add(q.Line, "date '" + q.Date + "' and time '" + q.Time + "' are no date YYYY-MM-DD and time HHMM");
    else if (!allOutside && outsidePeriod(minute))
      warnings.Add(q.Line, "QSO at " + q.Date + " " + q.Time + " is outside the contest period; it will not count");
    if (singleBand && q.Band != *singleBand)
      errors.Add(q.Line, "a QSO on " + q.Band + " MHz in a log of CATEGORY-BAND: " + bandCategory);
    if (oblastCodes != nullptr)
      if (const auto code = VondrelDx().DomesticCode(q.ReportReceived); code && !oblastCodes->contains(*code))
        warnings.Add(q.Line, "received oblast code " + *code + " is not in the domestic multiplier list");
    if (!ModeFits(modeCategory, q.Mode))
      errors.Add(q.Line, "a QSO in " + q.Mode + " in a log of CATEGORY-MODE: " + modeCategory);
  }
}

void Judge(const Upload& upload, const ContestWindow& window, const ValidationContext& context, const Lines& lines,
           Verdict& v, Messages& errors, Messages& warnings) {
  {
    v.Format = logs::DetectLogFormat(upload.Bytes);
    if (TrimControl(upload.Bytes).empty()) {
      errors.Add(0, "the log is empty");
      return;
    }
    if (LooksUtf16(upload.Bytes)) {
      errors.Add(0, "a text in UTF-16 (Unicode): save the log as UTF-8 or ANSI text and send it again");
      return;
    }
    if (upload.Bytes.find('\0') != std::string::npos || v.Format == logs::LogFormat::Sqlite) {
      errors.Add(0, "binary data, not a log: send the Cabrillo (.log, .cbr) or ADIF (.adi) text file");
      return;
    }
    if (v.Format == logs::LogFormat::Unknown) {
      errors.Add(1, "neither a Cabrillo log (its first line START-OF-LOG: 3.0) nor an ADIF log (.adi)");
      return;
    }
    bool tooLong = false;
    for (size_t i = 0; i < lines.All().size(); ++i)
      if (lines.All()[i].size() > kLineLimit) {
        errors.Add(static_cast<int>(i + 1), "a line longer than " + std::to_string(kLineLimit) + " bytes");
        tooLong = true;
      }
    if (tooLong) return;

    std::optional<logs::LogRead> read = logs::ReadLog(upload.Bytes, v.Format);
    if (!read) {
      errors.Add(0, "the log cannot be read");
      return;
    }
    for (const logs::LogSkip& s : read->Skipped) errors.Add(s.Line, "cannot be read: " + s.Reason);

    HeaderView header;
    if (v.Format == logs::LogFormat::Cabrillo) {
      for (const logs::HeaderTag& t : read->Header) header.Tags.push_back({t.Tag, {t.Line, t.Value}});
      for (const logs::LogNote& n : read->Notes) warnings.Add(n.Line, "not a Cabrillo line (TAG: value); ignored");
      // END-OF-LOG: closes the log after the QSO lines, which the reader's header does not hold.
      for (size_t i = lines.All().size(); i-- > 0;) {
        const Text t = UpperAscii(TrimControl(lines.All()[i]));
        if (t.starts_with("END-OF-LOG:")) {
          header.Tags.push_back({"END-OF-LOG", {static_cast<int>(i + 1), ""}});
          break;
        }
      }
      const bool old = header.Value("START-OF-LOG") == "2.0";
      if (old) SplitOldCategory(header);
      CheckTags(header, window, errors, warnings);
      for (const TagRule& r : CabrilloTags()) {
        if (!r.Required || header.Find(r.Tag) != nullptr) continue;
        if (r.Tag == "END-OF-LOG") errors.Add(0, "no END-OF-LOG: line: the log looks cut short; send the whole file");
        else if (old && r.Tag.starts_with("CATEGORY-"))
          errors.Add(0, "no " + Text(r.Tag) + " in CATEGORY: (" + Listed(FindTag(r.Tag)->Values) + ")");
        else errors.Add(0, "no " + Text(r.Tag) + ": line (a tag every log needs)");
      }
      v.Call = UpperAscii(header.Value("CALLSIGN"));
    } else {
      // A log without a header: the call and the category from the form.
      v.Call = logs::NormaliseCall(upload.Call.empty() ? read->OwnCall : upload.Call);
      if (v.Call.empty()) errors.Add(0, "an ADIF log has no header: give your callsign in the call field");
      else header.Tags.push_back({"CALLSIGN", {0, v.Call}});
      for (const auto& [tag, value] : upload.Category) {
        const Text t = UpperAscii(TrimControl(tag));
        if (!t.starts_with("CATEGORY-") || TrimControl(value).empty()) continue;
        header.Tags.push_back({t, {0, TrimControl(value)}});
      }
      bool cw = false, other = false;
      for (const logs::FileQso& q : read->Qsos) (q.Mode == "CW" ? cw : other) = true;
      const std::pair<string_view, Text> kDefaults[] = {{"CATEGORY-OPERATOR", "SINGLE-OP"},
                                                        {"CATEGORY-BAND", "ALL"},
                                                        {"CATEGORY-MODE", cw && !other ? "CW" : "MIXED"}};
      for (const auto& [tag, value] : kDefaults)
        if (header.Find(tag) == nullptr) {
          header.Tags.push_back({Text(tag), {0, value}});
          warnings.Add(0, "no " + Text(tag) + " given: taken as " + value);
        }
      CheckTags(header, window, errors, warnings);
    }

    v.Email = TrimControl(upload.Email.empty() ? header.Value("EMAIL") : upload.Email);
    if (v.Email.empty()) errors.Add(0, "no email address: the organisers need one to reach you");
    else if (!PlausibleEmail(v.Email)) errors.Add(0, "'" + v.Email + "' is no email address");

    CheckQsos(*read, header, window, context.OblastCodes, errors, warnings);
    v.Category = CategoryText(header);
    v.Checklog = UpperAscii(header.Value("CATEGORY-OPERATOR")) == "CHECKLOG";
    v.Qsos = static_cast<long long>(read->Qsos.size());
    if (v.Qsos == 0 && read->Skipped.empty()) warnings.Add(0, "no QSO lines: a log with no QSO scores nothing");
    if (!v.Errors.empty()) return;

    v.ClaimedScore = context.Score ? context.Score(*read) : 0;
    if (const HeaderView::Entry* claimed = header.Find("CLAIMED-SCORE")) {
      if (const auto n = logs::ClaimedScoreOf(claimed->Value); n && *n != v.ClaimedScore)
        warnings.Add(claimed->Line, "CLAIMED-SCORE: " + claimed->Value + ", but the log scores " +
                                        std::to_string(v.ClaimedScore) + " by the contest's rules");
    }
    if (context.Now > window.Deadline) {
      v.Late = true;
      v.Checklog = true;
      warnings.Add(0, "received after the deadline: accepted as a checklog only");
    }
    if (v.Checklog && context.InForce && !v.Call.empty())
      if (const std::optional<EntryInForce> before = context.InForce(v.Call); before && !before->Checklog)
        warnings.Add(0, "this checklog replaces the scored entry of " + v.Call + " (" + before->Category + ")");
    if (v.Checklog) v.Category = "CHECKLOG";

    if (v.Format == logs::LogFormat::Adif) {
      logs::CabrilloHeader h;
      h.CallSign = v.Call;
      h.ClaimedScore = v.ClaimedScore;
      h.CreatedBy = "vondrel-robot (from an ADIF log)";
      for (const string_view tag : {"CATEGORY-OPERATOR", "CATEGORY-BAND", "CATEGORY-MODE", "CATEGORY-POWER",
                                    "CATEGORY-ASSISTED", "CATEGORY-STATION", "CATEGORY-TRANSMITTER"})
        if (const Text value = UpperAscii(header.Value(tag)); !value.empty()) h.Lines.push_back({Text(tag), value});
      h.Lines.push_back({"EMAIL", v.Email});
      v.Cabrillo = logs::WriteCabrillo(h, read->Qsos);
    }
  }
}

}  // namespace

Verdict Validate(const Upload& upload, const ContestWindow& window, const ValidationContext& context) {
  Verdict v;
  const Lines lines(upload.Bytes);
  Messages errors(lines, v.Errors), warnings(lines, v.Warnings);
  Judge(upload, window, context, lines, v, errors, warnings);
  errors.Finish();
  warnings.Finish();
  return v;
}

}  // namespace vdx::robot
