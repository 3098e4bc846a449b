#include "logs/adif_reader.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "logs/band_mode.h"
#include "logs/callsign.h"

namespace vdx::logs {
namespace {

// The fields the reader uses; everything else is read past.
enum Field : int {
  kCall,
  kBand,
  kFreq,
  kMode,
  kSubmode,
  kRstRcvd,
  kSrxString,
  kSrx,
  kStationCallsign,
  kOperator,
  kQsoDate,
  kTimeOn,
  kRstSent,
  kStxString,
  kStx,
  kFieldCount
};
constexpr std::array<std::string_view, kFieldCount> kFieldNames{
    "CALL",     "BAND",     "FREQ",    "MODE",     "SUBMODE",    "RST_RCVD", "SRX_STRING", "SRX", "STATION_CALLSIGN",
    "OPERATOR", "QSO_DATE", "TIME_ON", "RST_SENT", "STX_STRING", "STX"};

int FieldOf(std::string_view name) {
  for (int f = 0; f < kFieldCount; ++f)
    if (EqualsIgnoringAsciiCase(name, kFieldNames[f])) return f;
  return -1;
}

struct Record {
  std::array<std::string_view, kFieldCount> values{};
  std::array<bool, kFieldCount> present{};
  bool open = false;  // a field or tag of this record has been read
  int line = 0;
  void Clear() { *this = Record{}; }
  std::string_view operator[](Field f) const { return values[f]; }
};

// One tag of the file as the reader walks it: a field with its data, <EOR>, <EOH>, or where the
// walk ends. Text between tags, and tags that are none of these, are walked past.
struct Tag {
  enum Kind { kEnd, kCutOff, kPastEnd, kEor, kEoh, kField } kind = kEnd;
  size_t start = 0;  // the tag's '<'
  std::string_view name;
  size_t data = 0, length = 0;  // a field's data (kPastEnd: what the tag claims)
};

// The next tag at or after pos; pos moves past it, and past a field's data.
Tag NextTag(std::string_view s, size_t& pos) {
  for (;;) {
    const size_t lt = s.find('<', pos);
    if (lt == std::string_view::npos) {
      pos = s.size();
      return {};
    }
    size_t gt = lt + 1;
    while (gt < s.size() && s[gt] != '>' && s[gt] != '<') ++gt;
    if (gt == s.size()) {
      pos = s.size();
      return {Tag::kCutOff, lt, {}, 0, 0};
    }
    if (s[gt] == '<') {  // a lone '<' in text between fields
      pos = gt;
      continue;
    }
    pos = gt + 1;
    const std::string_view tag = s.substr(lt + 1, gt - lt - 1);
    const size_t colon = tag.find(':');
    const std::string_view name = tag.substr(0, colon);
    if (name.empty()) continue;
    if (colon == std::string_view::npos) {
      if (EqualsIgnoringAsciiCase(name, "EOR")) return {Tag::kEor, lt, name, 0, 0};
      if (EqualsIgnoringAsciiCase(name, "EOH")) return {Tag::kEoh, lt, name, 0, 0};
      continue;
    }
    std::string_view lengthText = tag.substr(colon + 1);
    lengthText = lengthText.substr(0, lengthText.find(':'));  // drop the type indicator
    size_t length = 0;
    const auto [end, ec] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
    if (ec != std::errc() || end != lengthText.data() + lengthText.size()) continue;  // text between fields
    const size_t data = gt + 1;
    if (length > s.size() - data) {
      pos = s.size();
      return {Tag::kPastEnd, lt, name, data, length};
    }
    pos = data + length;
    return {Tag::kField, lt, name, data, length};
  }
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : s_(bytes) {}

  LogRead Run() {
    if (s_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    const bool headerExpected = pos_ >= s_.size() || s_[pos_] != '<';
    out_.Qsos.reserve(CountRecords());
    bool sawEoh = false;
    for (bool walking = true; walking;) {
      const Tag t = NextTag(s_, pos_);
      switch (t.kind) {
        case Tag::kEnd: walking = false; break;
        case Tag::kCutOff:
          if (rec_.open) Skip(rec_.line, "the file ends inside a field tag");
          rec_.Clear();
          walking = false;
          break;
        case Tag::kEor:
          if (!rec_.open) rec_.line = LineAt(t.start);
          Finish();
          break;
        case Tag::kEoh:
          sawEoh = true;
          rec_.Clear();  // what came before were header fields
          break;
        case Tag::kPastEnd:
        case Tag::kField:
          if (!rec_.open) {
            rec_.open = true;
            rec_.line = LineAt(t.start);
          }
          if (t.kind == Tag::kPastEnd) {
            Skip(rec_.line, "field " + Text(t.name) + " has length " + std::to_string(t.length) +
                                ", which runs past the end of the file");
            rec_.Clear();
            walking = false;
          } else if (const int f = FieldOf(t.name); f >= 0 && !rec_.present[f]) {
            rec_.values[f] = s_.substr(t.data, t.length);
            rec_.present[f] = true;
          }
          break;
      }
    }
    if (rec_.open) {
      out_.Notes.push_back({rec_.line, WarningCode::LastRecordWithoutEor, "line " + std::to_string(rec_.line)});
      Finish();
    }
    if (headerExpected && !sawEoh && !out_.Qsos.empty())
      out_.Notes.push_back({1, WarningCode::HeaderWithoutEoh, "line 1"});
    return std::move(out_);
  }

 private:
  // The records the walk will meet: its <EOR> tags (a tag inside a field's data is data, not a
  // record), and a last record without one. Reserving by this count costs what the file holds.
  size_t CountRecords() const {
    size_t n = 1, pos = pos_;
    for (Tag t = NextTag(s_, pos); t.kind == Tag::kEor || t.kind == Tag::kEoh || t.kind == Tag::kField;
         t = NextTag(s_, pos))
      n += t.kind == Tag::kEor;
    return n;
  }

  int LineAt(size_t pos) {
    line_ += static_cast<int>(std::count(s_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                         s_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    counted_ = pos;
    return line_;
  }

  void Skip(int line, Text why) { out_.Skipped.push_back({line, std::move(why)}); }

  void Finish() {
    const Record& r = rec_;
    if (out_.OwnCall.empty()) {
      const std::string_view own = !TrimView(r[kStationCallsign]).empty() ? r[kStationCallsign] : r[kOperator];
      out_.OwnCall = NormaliseCall(own);
    }
    FileQso q;
    q.Line = r.line;
    q.CallSign = NormaliseCall(r[kCall]);
    if (q.CallSign.empty()) {
      Skip(r.line, "no callsign");
      rec_.Clear();
      return;
    }
    std::optional<Text> band;
    if (r.present[kBand]) band = BandOfAdifName(r[kBand]);
    if (!band && r.present[kFreq]) band = BandOfMhzText(r[kFreq]);
    if (!band) {
      Skip(r.line, r.present[kBand]   ? "no band: '" + Text(r[kBand]) + "' is no ADIF band"
                   : r.present[kFreq] ? "no band: frequency '" + Text(r[kFreq]) + "' is no number of MHz"
                                      : "no band: neither BAND nor FREQ");
      rec_.Clear();
      return;
    }
    q.Band = std::move(*band);
    q.Mode = ModeOfAdif(r[kMode], r[kSubmode]);
    const std::string_view srx = TrimView(r.present[kSrxString] ? r[kSrxString] : r[kSrx]);
    const std::string_view rst = TrimView(r[kRstRcvd]);
    q.ReportReceived = rst.empty() ? Text(srx) : srx.empty() ? Text(rst) : Text(rst) + " " + Text(srx);
    if (r.present[kFreq])
      if (const auto hz = DecimalToHz(r[kFreq], 1000000)) q.FrequencyHz = *hz;
    if (const std::string_view date = TrimView(r[kQsoDate]); date.size() == 8) {
      q.Date.reserve(10);
      q.Date.append(date.substr(0, 4)).append("-").append(date.substr(4, 2)).append("-").append(date.substr(6, 2));
    }
    if (const std::string_view time = TrimView(r[kTimeOn]); time.size() >= 4) q.Time = Text(time.substr(0, 4));
    q.RstSent = Text(TrimView(r[kRstSent]));
    q.ExchangeSent = Text(TrimView(r.present[kStxString] ? r[kStxString] : r[kStx]));
    q.RstReceived = Text(rst);
    q.ExchangeReceived = Text(srx);
    out_.Qsos.push_back(std::move(q));
    rec_.Clear();
  }

  std::string_view s_;
  size_t pos_ = 0;
  size_t counted_ = 0;
  int line_ = 1;
  Record rec_;
  LogRead out_;
};

}  // namespace

LogRead ReadAdif(std::string_view bytes) { return Reader(bytes).Run(); }

}  // namespace vdx::logs
