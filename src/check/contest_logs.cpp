#include "check/contest_logs.h"

#include <cstdio>
#include <optional>

namespace vdx::check {
namespace {

bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int Number(std::string_view s) {
  int v = 0;
  for (const char c : s) v = v * 10 + (c - '0');
  return v;
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

std::int32_t MinutesOf(std::string_view date, std::string_view time) {
  std::string_view y, mo, d;
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    y = date.substr(0, 4), mo = date.substr(5, 2), d = date.substr(8, 2);
  } else if (date.size() == 8) {
    y = date.substr(0, 4), mo = date.substr(4, 2), d = date.substr(6, 2);
  } else {
    return kNoTime;
  }
  std::string_view h, mi;
  if (time.size() == 4) {
    h = time.substr(0, 2), mi = time.substr(2, 2);
  } else if (time.size() == 5 && time[2] == ':') {
    h = time.substr(0, 2), mi = time.substr(3, 2);
  } else {
    return kNoTime;
  }
  if (!Digits(y) || !Digits(mo) || !Digits(d) || !Digits(h) || !Digits(mi)) return kNoTime;
  const int month = Number(mo), day = Number(d), hour = Number(h), minute = Number(mi);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return kNoTime;
  const long long days = DaysFromCivil(Number(y), static_cast<unsigned>(month), static_cast<unsigned>(day));
  const long long minutes = days * 1440 + hour * 60 + minute;
  // Years past 6053 leave the range of a minute count: no such time.
  if (minutes <= INT32_MIN || minutes > INT32_MAX) return kNoTime;
  return static_cast<std::int32_t>(minutes);
}

Text MinuteText(std::int32_t minutes) {
  if (minutes == kNoTime) return "";
  const long long m = minutes;
  const long long days = m >= 0 ? m / 1440 : -((-m + 1439) / 1440);
  const int inDay = static_cast<int>(m - days * 1440);
  int y = 0, mo = 0, d = 0;
  CivilFromDays(days, y, mo, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d%02d", y, mo, d, inDay / 60, inDay % 60);
  return buf;
}

void MinuteWriter::Append(Text& out, std::int32_t minutes) {
  if (minutes == kNoTime) return;
  const long long m = minutes;
  const long long days = m >= 0 ? m / 1440 : -((-m + 1439) / 1440);
  if (days != day_) {
    int y = 0, mo = 0, d = 0;
    CivilFromDays(days, y, mo, d);
    std::snprintf(date_, sizeof date_, "%04d-%02d-%02d ", y, mo, d);
    day_ = days;
  }
  const int inDay = static_cast<int>(m - days * 1440);
  const int h = inDay / 60, mi = inDay % 60;
  out.append(date_);
  const char clock[4] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10),
                         static_cast<char>('0' + mi / 10), static_cast<char>('0' + mi % 10)};
  out.append(clock, 4);
}

Text ClockText(std::int32_t minutes) {
  const Text t = MinuteText(minutes);
  return t.empty() ? t : t.substr(11);
}

Text ContestLogs::NormaliseExchange(std::string_view exchange) {
  Text t = UpperAscii(TrimControl(exchange));
  if (Digits(t)) {
    const size_t nz = t.find_first_not_of('0');
    t = nz == Text::npos ? Text("0") : t.substr(nz);
  }
  return t;
}

std::uint32_t ContestLogs::ExchangeId(std::string_view exchange) {
  // Most exchanges are already in their compared form: interned as they are, with no copy.
  bool plain = !exchange.empty() && exchange.front() != '0' && static_cast<unsigned char>(exchange.front()) > 32 &&
               static_cast<unsigned char>(exchange.back()) > 32;
  for (size_t i = 0; plain && i < exchange.size(); ++i) plain = exchange[i] < 'a' || exchange[i] > 'z';
  return plain ? Exchanges.Intern(exchange) : Exchanges.Intern(NormaliseExchange(exchange));
}

std::uint16_t ContestLogs::OblastId(std::string_view report) {
  const std::optional<Text> code = Rules->DomesticCode(report);
  if (!code) return kNoOblast;
  // A domestic code is one of a hundred or so: it fits 16 bits.
  return static_cast<std::uint16_t>(Oblasts.Intern(*code));
}

std::uint32_t ContestLogs::BandModeId(std::string_view band, std::string_view mode) {
  const std::uint32_t b = Bands.Intern(band), m = Modes.Intern(mode);
  const std::uint64_t key = static_cast<std::uint64_t>(b) << 32 | m;
  const auto [it, added] = bandModeIds_.emplace(key, static_cast<std::uint32_t>(BandModes.size()));
  if (added) BandModes.push_back({b, m});
  return it->second;
}

Text ContestLogs::Add(const Text& call, const Text& file, const Text& category, const logs::LogRead& read) {
  CheckLog log;
  log.Call = call;
  log.CallId = Calls.Intern(call);
  log.File = file;
  log.Entry = CategoryOfWords(category);
  log.Checklog = log.Entry.Checklog() || IsChecklogCategory(category);
  log.Category = log.Checklog ? Text("CHECKLOG") : category;
  log.ContestTag = Text(read.HeaderValue("CONTEST"));
  log.ClaimedTag = Text(read.HeaderValue("CLAIMED-SCORE"));
  log.First = static_cast<std::uint32_t>(Qsos.size());
  log.Count = static_cast<std::uint32_t>(read.Qsos.size() + read.StruckQsos.size());
  log.Struck = static_cast<std::uint32_t>(read.StruckQsos.size());
  // The QSO lines and the struck ones, each in file order, merged into file order.
  for (size_t k = 0, x = 0; k < read.Qsos.size() || x < read.StruckQsos.size();) {
    const bool struck =
        x < read.StruckQsos.size() && (k == read.Qsos.size() || read.StruckQsos[x].Line < read.Qsos[k].Line);
    const logs::FileQso& r = struck ? read.StruckQsos[x++] : read.Qsos[k++];
    CheckQso& q = Qsos.emplace_back();
    if (struck) q.status = Status::Struck;
    q.time = MinutesOf(r.Date, r.Time);
    q.line = static_cast<std::uint32_t>(r.Line);
    q.call = Calls.Intern(r.CallSign);
    q.bandMode = BandModeId(r.Band, r.Mode);
    q.received = ExchangeId(r.ExchangeReceived);
    q.sent = ExchangeId(r.ExchangeSent);
    q.oblast = OblastId(r.ReportReceived);
  }
  if (logOfCall_.size() < Calls.Size()) logOfCall_.resize(Calls.Size(), kNone);
  const std::uint32_t before = logOfCall_[log.CallId];
  const Text replaced = before == kNone ? Text() : Logs[before].File;
  logOfCall_[log.CallId] = static_cast<std::uint32_t>(Logs.size());
  Logs.push_back(std::move(log));
  if (before != kNone) PutInForce(static_cast<std::uint32_t>(Logs.size() - 1), ReceivedBy::Added);
  return replaced;
}

void ContestLogs::PutInForce(std::uint32_t log, ReceivedBy how) {
  const std::uint32_t call = Logs[log].CallId;
  std::vector<std::uint32_t> replaced;
  for (std::uint32_t i = 0; i < Logs.size(); ++i) {
    if (Logs[i].CallId != call) continue;
    CheckLog& l = Logs[i];
    l.Superseded = i != log;
    l.SupersededBy = i == log ? kNone : log;
    l.SupersededHow = how;
    l.Replaces.clear();
    if (i != log) replaced.push_back(i);
  }
  Logs[log].Replaces = std::move(replaced);
  logOfCall_[call] = log;
}

}  // namespace vdx::check
