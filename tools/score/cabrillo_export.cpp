#include "cabrillo_export.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "base/lines.h"
#include "failure.h"
#include "logs/band_mode.h"
#include "logs/cabrillo_reader.h"
#include "logs/cabrillo_writer.h"
#include "logs/callsign.h"
#include "score_output.h"

namespace vdx::score {
namespace {

// Tags that a contest robot needs and that the QSOs cannot tell.
constexpr const char* kRequired[] = {"CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-ASSISTED",
                                     "CATEGORY-TRANSMITTER"};

struct HeaderFile {
  std::vector<std::pair<Text, Text>> Lines;  // in the file's order, without the writer's own tags
  Text CallSign;
  std::set<Text> Tags;
};

HeaderFile ParseHeader(std::string_view bytes, const std::string& name) {
  HeaderFile h;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  LineReader lines(bytes);
  for (std::string_view line; lines.Next(line);) {
    const int lineNo = lines.Number();
    if (TrimControl(line).empty()) continue;
    const std::optional<logs::HeaderTag> read = logs::ReadCabrilloTagLine(line, lineNo);
    if (!read || read->Tag.empty() || read->Tag.find_first_of(" \t") != Text::npos)
      throw Failure(name + " line " + std::to_string(lineNo) +
                    ": no Cabrillo header line (TAG: value): " + TrimControl(line));
    const Text& tag = read->Tag;
    const Text& value = read->Value;
    if (tag == "QSO" || tag == "X-QSO")
      throw Failure(name + " line " + std::to_string(lineNo) + ": a QSO line; the header file holds header lines only");
    // The writer's own tags stand over the file's.
    if (tag == "CALLSIGN") h.CallSign = logs::NormaliseCall(value);
    if (tag == "START-OF-LOG" || tag == "END-OF-LOG" || tag == "CONTEST" || tag == "CALLSIGN" ||
        tag == "CLAIMED-SCORE" || tag == "CREATED-BY")
      continue;
    h.Lines.emplace_back(tag, value);
    h.Tags.insert(tag);
  }
  return h;
}

// The log's records as the writer takes them: a file's own, or what a table's rows hold.
std::vector<logs::FileQso> RecordsOf(const LogRows& rows) {
  if (rows.Qsos.size() == rows.Rows.size()) return rows.Qsos;
  std::vector<logs::FileQso> qsos;
  qsos.reserve(rows.Rows.size());
  for (const SourcedRow& row : rows.Rows) {
    logs::FileQso q;
    q.Line = row.Line;
    q.CallSign = Text(row[LogColumn::CallSign]);
    q.Band = Text(row[LogColumn::Band]);
    q.Mode = Text(row[LogColumn::Mode]);
    const Text report = TrimControl(row[LogColumn::ReportReceived]);
    const size_t blank = report.find(' ');
    q.RstReceived = blank == Text::npos ? Text() : report.substr(0, blank);
    q.ExchangeReceived = blank == Text::npos ? report : TrimControl(std::string_view(report).substr(blank));
    qsos.push_back(std::move(q));
  }
  return qsos;
}

// The sent exchange of the n-th QSO written (1-based): each '#' word a serial number.
Text SentExchange(std::string_view pattern, size_t n) {
  Text out, word;
  Text serial = std::to_string(n);
  if (serial.size() < 3) serial.insert(0, 3 - serial.size(), '0');
  auto flush = [&] {
    if (!word.empty()) out.append(out.empty() ? "" : " ").append(word == "#" ? serial : word);
    word.clear();
  };
  for (const char c : pattern) {
    if (IsBlankOrControl(c)) flush();
    else word += c;
  }
  flush();
  return out;
}

Text CategoryBand(const std::vector<logs::FileQso>& qsos) {
  std::set<Text> bands;
  for (const logs::FileQso& q : qsos) bands.insert(q.Band);
  if (bands.size() != 1) return "ALL";
  const Text name = logs::CabrilloCategoryBandOf(*bands.begin());
  return name.empty() ? "ALL" : name;
}

Text CategoryMode(const std::vector<logs::FileQso>& qsos) {
  std::set<Text> modes;
  for (const logs::FileQso& q : qsos) modes.insert(logs::CabrilloModeOf(q.Mode));
  if (modes.size() != 1) return "MIXED";
  const Text& m = *modes.begin();
  return m == "PH" ? "SSB" : m == "RY" ? "RTTY" : m == "DG" ? "DIGI" : m;
}

std::string Outcome(const QsoOutcome& o) {
  if (o.Points < 0) return "a duplicate";
  std::string s = Counted(o.Points, "point", "points");
  if (o.NewOblast) s += " and a new oblast";
  if (o.NewDxcc) s += o.NewOblast ? " and DXCC" : " and a new DXCC";
  return s;
}

}  // namespace

CabrilloExport ExportCabrillo(const LogRows& rows, const OwnStationTexts& own, const logs::CtyDat& cty,
                              const CabrilloOptions& options, WarningTally& warnings) {
  const HeaderFile header = options.HeaderText ? ParseHeader(*options.HeaderText, options.HeaderName) : HeaderFile{};
  const Text ownCall = !options.OwnCall.empty() ? options.OwnCall : header.CallSign;
  if (ownCall.empty())
    throw Failure("a Cabrillo log needs the own callsign: give --own-call CALL, or CALLSIGN: in --header FILE");

  // What is written: every record with a date and a time; which log row each line comes from.
  CabrilloExport out;
  const std::vector<logs::FileQso> records = RecordsOf(rows);
  std::vector<logs::FileQso> written;
  std::vector<size_t> source;
  auto where = [&](const logs::FileQso& q) {
    return std::string(rows.LineWord) + " " + std::to_string(q.Line) + ": " + q.CallSign;
  };
  for (size_t i = 0; i < records.size(); ++i) {
    const logs::FileQso& q = records[i];
    const bool date = !TrimControl(q.Date).empty(), time = !TrimControl(q.Time).empty();
    if (date && time) source.push_back(i);
    else out.LeftOut.push_back(where(q) + (!date ? " (no date)" : " (no time)"));
  }
  if (source.empty() && !records.empty())
    throw Failure(
        "no QSO of the log has a date and time, which a Cabrillo log needs (a table that import wrote "
        "has them)");
  if (options.InTimeOrder)
    std::stable_sort(source.begin(), source.end(), [&](size_t a, size_t b) {
      return std::tie(records[a].Date, records[a].Time) < std::tie(records[b].Date, records[b].Time);
    });
  for (const size_t i : source) {
    written.push_back(records[i]);
    logs::FileQso& w = written.back();
    if (!TrimControl(w.ExchangeSent).empty()) continue;
    if (options.SentExchange) {
      w.ExchangeSent = SentExchange(*options.SentExchange, written.size());
    } else {
      warnings.Add(logs::WarningCode::NoSentExchange, [&] { return where(w); });
    }
  }
  for (const std::string& q : out.LeftOut) warnings.Add(logs::WarningCode::LeftOutOfCabrillo, q);

  logs::CabrilloHeader h{ownCall, 0, options.CreatedBy, header.Lines};
  if (!header.Tags.contains("CATEGORY-BAND")) h.Lines.emplace_back("CATEGORY-BAND", CategoryBand(written));
  if (!header.Tags.contains("CATEGORY-MODE")) h.Lines.emplace_back("CATEGORY-MODE", CategoryMode(written));
  const size_t leftOut = rows.Skipped.size() + out.LeftOut.size();
  if (leftOut > 0) {
    std::string why;
    if (!rows.Skipped.empty())
      why =
          Counted(static_cast<long long>(rows.Skipped.size()), "record", "records") + " the log's reader could not use";
    if (!out.LeftOut.empty())
      why += (why.empty() ? "" : ", ") + Counted(static_cast<long long>(out.LeftOut.size()), "QSO", "QSOs") +
             " without date or time";
    h.Lines.emplace_back(
        "SOAPBOX", Counted(static_cast<long long>(leftOut), "QSO", "QSOs") + " of the log not in this file: " + why);
  }
  Text missing;
  for (const char* tag : kRequired)
    if (!header.Tags.contains(tag)) missing += (missing.empty() ? "" : ", ") + Text(tag);
  if (!missing.empty())
    warnings.Add(logs::WarningCode::HeaderLacksTags, options.HeaderText ? options.HeaderName : Text(), missing);

  // The log's QSOs that are written, scored in the order written, against the same QSOs scored as
  // the text reads back, with the same own station: what differs is what Cabrillo could not keep.
  LogRows log;
  for (const size_t i : source) log.Rows.push_back(rows.Rows[i]);
  WarningTally ignored;
  const ScoreRun scored = ScoreRows(log, own, std::nullopt, ignored);
  const std::string draft = logs::WriteCabrillo(h, written);
  LogRows back = RowsFromFile(logs::ReadCabrillo(draft), cty);
  const ScoreRun asWritten = ScoreRows(back, own, std::nullopt, ignored);
  h.ClaimedScore = asWritten.Contest->Total().Score();
  out.ClaimedScore = h.ClaimedScore;
  out.Text = logs::WriteCabrillo(h, written);

  // Line k of the QSOs is line 5 + header lines + k of the text (START-OF-LOG to CREATED-BY first).
  const int firstQsoLine = 6 + static_cast<int>(h.Lines.size());
  std::vector<const QsoOutcome*> readBack(written.size(), nullptr);
  for (size_t j = 0; j < back.Rows.size(); ++j) {
    const size_t k = static_cast<size_t>(back.Rows[j].Line - firstQsoLine);
    if (k < readBack.size()) readBack[k] = &asWritten.Outcomes[j];
  }
  for (size_t k = 0; k < written.size(); ++k) {
    const QsoOutcome& before = scored.Outcomes[k];
    const QsoOutcome* after = readBack[k];
    if (after && after->Points == before.Points && after->NewOblast == before.NewOblast &&
        after->NewDxcc == before.NewDxcc)
      continue;
    const logs::FileQso& q = written[k];
    out.Differences.push_back(where(q) + " on " + q.Band + " " + q.Mode + " (" + logs::CabrilloModeOf(q.Mode) +
                              " in Cabrillo): " + Outcome(before) + " in the log, " +
                              (after ? Outcome(*after) : std::string("not read back")) + " as written");
  }
  for (const std::string& q : out.Differences) warnings.Add(logs::WarningCode::OtherwiseInCabrillo, q);
  return out;
}

}  // namespace vdx::score
