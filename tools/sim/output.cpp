#include "output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "bands.h"

namespace vdx::sim {
namespace {

std::string CategoryBand(const Station& s) {
  for (int b = 0; b < BandCount; ++b)
    if (s.BandMask == 1 << b) return std::string(Bands[static_cast<size_t>(b)].Category);
  return "ALL";
}

std::string CategoryMode(const Station& s) {
  switch (s.ModeMask) {
    case 1: return "CW";
    case 2: return "SSB";
    case 4: return "DIGI";
    default: return "MIXED";
  }
}

// The category words of a log's header, operator, band and mode, then power, assisted and
// transmitter where given.
std::string CategoryOperator(const Station& s) { return s.Checklog ? "CHECKLOG" : s.Multi ? "MULTI-OP" : "SINGLE-OP"; }

std::string CategoryWords(const Station& s) {
  std::string w = CategoryOperator(s) + ' ' + CategoryBand(s) + ' ' + CategoryMode(s);
  for (const std::string* x : {&s.Power, &s.Assisted, &s.Transmitter})
    if (!x->empty()) w += ' ' + *x;
  return w;
}

bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One ADIF field, <NAME:LENGTH>DATA.
void AdifField(std::string& out, std::string_view name, const std::string& data) {
  out.append("<").append(name).append(":").append(std::to_string(data.size())).append(">").append(data).append(" ");
}

// The ADIF band names of the contest bands.
constexpr std::string_view kAdifBands[BandCount] = {"160m", "80m", "40m", "20m", "15m", "10m"};

int LoggedMinute(const Contest& c, const Event& e, int side) {
  return e.Minute + e.Jitter[side] + c.Stations[static_cast<size_t>(e.Station[side])].ClockOffset;
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  if (!f.flush()) throw std::runtime_error("cannot write " + p.string());
}

// The header: HeaderLinesOf lines, for Cabrillo its tags, for ADIF some text and its fields
// with <EOH> last.
std::string Header(const Options& o, const Station& me, const char* eol) {
  std::string text;
  const int lines = HeaderLinesOf(o);
  if (me.Adif) {
    text += "Vondrel DX Contest log of " + me.Call + eol;
    text += "Category " + CategoryWords(me) + eol;
    text += std::string("<ADIF_VER:5>3.1.4") + eol;
    text += std::string("<PROGRAMID:11>vondrel-sim") + eol;
    for (int k = 5; k < lines; ++k) text += eol;
    text += std::string("<EOH>") + eol;
    return text;
  }
  text += std::string("START-OF-LOG: 3.0") + eol;
  text += "CALLSIGN: " + me.Call + eol;
  text += std::string("CONTEST: VONDREL-DX") + eol;
  text += "CATEGORY-OPERATOR: " + CategoryOperator(me) + eol;
  text += "CATEGORY-BAND: " + CategoryBand(me) + eol;
  text += "CATEGORY-MODE: " + CategoryMode(me) + eol;
  if (o.PowerCategories) {
    text += "CATEGORY-POWER: " + me.Power + eol;
    text += "CATEGORY-ASSISTED: " + me.Assisted + eol;
    text += "CATEGORY-TRANSMITTER: " + me.Transmitter + eol;
  }
  text += std::string("CREATED-BY: vondrel-sim") + eol;
  return text;
}

// A whole log file of the given lines.
std::string LogText(const Contest& c, const Station& me, const std::vector<std::pair<int, int>>& lines) {
  const char* eol = me.Crlf ? "\r\n" : "\n";
  std::string text = Header(c.Opt, me, eol);
  char buf[256];
  for (auto [ev, s] : lines) {
    const Event& e = c.Events[static_cast<size_t>(ev)];
    const int m = LoggedMinute(c, e, s);
    const int khz = LoggedKhz(e, s);
    const auto rst = Reports[static_cast<size_t>(e.Mode)];
    const std::string sent = LoggedSent(c, e, s), received = ReceivedExchange(c, e, s);
    if (me.Adif) {
      // A record a line, so that its line is the line of the log's QSO.
      std::string date = DateOf(m);
      date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
      std::snprintf(buf, sizeof buf, "%d.%03d", khz / 1000, khz % 1000);
      AdifField(text, "CALL", LoggedCall(c, e, s));
      AdifField(text, "QSO_DATE", date);
      AdifField(text, "TIME_ON", TimeOf(m));
      AdifField(text, "BAND", std::string(kAdifBands[static_cast<size_t>(LoggedBand(e, s))]));
      AdifField(text, "FREQ", buf);
      AdifField(text, "MODE", std::string(ModeNames[static_cast<size_t>(e.Mode)]));
      AdifField(text, "RST_SENT", std::string(rst));
      AdifField(text, Digits(sent) ? "STX" : "STX_STRING", sent);
      AdifField(text, "RST_RCVD", std::string(rst));
      AdifField(text, Digits(received) ? "SRX" : "SRX_STRING", received);
      AdifField(text, "STATION_CALLSIGN", me.Call);
      text += "<EOR>";
    } else {
      std::snprintf(buf, sizeof buf, "QSO: %5d %s %s %s %-13s %s %-6s %-13s %s %s", khz,
                    CabrilloModes[static_cast<size_t>(e.Mode)].data(), DateOf(m).c_str(), TimeOf(m).c_str(),
                    me.Call.c_str(), rst.data(), sent.c_str(), LoggedCall(c, e, s).c_str(), rst.data(),
                    received.c_str());
      text += buf;
    }
    text += eol;
  }
  if (!me.Adif) text += std::string("END-OF-LOG:") + eol;
  return text;
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A file's modification time: minutes after the period's end.
std::filesystem::file_time_type ReceivedTime(int afterEnd) {
  namespace t = std::chrono;
  const t::sys_seconds end =
      t::sys_days{t::year{PeriodYear} / PeriodMonth / PeriodDay} + t::hours{12} + t::minutes{PeriodMinutes + afterEnd};
  return t::file_clock::from_sys(end);
}

}  // namespace

std::vector<std::string> FilesOf(const Contest& c, size_t station) {
  const Station& me = c.Stations[station];
  if (!me.SendsLog) return {};
  std::string base = me.Call;
  for (char& ch : base)
    if (ch == '/') ch = '_';
  const std::string ext = me.Adif ? ".adi" : ".log";
  std::vector<std::string> files{base + ext};
  // Names as a mailbox or an upload form stores a file of a name it holds already.
  for (size_t k = 0; k < c.Earlier[station].size(); ++k) files.push_back(base + '-' + std::to_string(k + 2) + ext);
  return files;
}

std::vector<TruthRow> Truth(const Contest& c) {
  const size_t n = c.Stations.size();
  // Every callsign logged, with the logs that logged it (the first and whether there are more).
  struct Workers {
    int First = -1;
    bool More = false;
  };
  std::unordered_map<std::string, Workers> worked;
  // The stations by callsign: a busted call may be another station's.
  std::unordered_map<std::string, int> byCall;
  for (size_t i = 0; i < n; ++i) byCall.emplace(c.Stations[i].Call, static_cast<int>(i));
  auto stationOf = [&](const std::string& call) {
    const auto it = byCall.find(call);
    return it == byCall.end() ? -1 : it->second;
  };
  // The station whose log a logged callsign names: its own, or a portable station's logged
  // without its /P; -1 for none.
  auto logOf = [&](const std::string& call) {
    const int y = stationOf(call);
    if (y >= 0 && c.Stations[static_cast<size_t>(y)].SendsLog) return y;
    const int p = stationOf(call + "/P");
    return p >= 0 && c.Stations[static_cast<size_t>(p)].SendsLog ? p : -1;
  };
  // What the logs received from each callsign of a domestic station that sent no log, per log:
  // as the logs show it, busted calls included. For a domestic station that sent a log (by its
  // callsign), each log's first line naming it: a clear majority of them is its oblast.
  std::unordered_map<std::string, std::map<int, std::vector<std::string>>> heard;
  for (size_t st = 0; st < n; ++st)
    for (auto [ev, s] : c.Logs[st]) {
      const Event& e = c.Events[static_cast<size_t>(ev)];
      const std::string call = LoggedCall(c, e, s);
      Workers& w = worked[call];
      if (w.First < 0) w.First = static_cast<int>(st);
      else if (w.First != static_cast<int>(st)) w.More = true;
      const int y = stationOf(call);
      if (y >= 0 && !c.Stations[static_cast<size_t>(y)].SendsLog && !c.Stations[static_cast<size_t>(y)].Oblast.empty())
        heard[call][static_cast<int>(st)].push_back(ReceivedExchange(c, e, s));
      const int l = logOf(call);
      if (l >= 0 && l != static_cast<int>(st) && !c.Stations[static_cast<size_t>(l)].Oblast.empty()) {
        auto& first = heard[c.Stations[static_cast<size_t>(l)].Call][static_cast<int>(st)];
        if (first.empty()) first.push_back(ReceivedExchange(c, e, s));
      }
    }
  auto noLog = [&](const std::string& call, int me) {
    const Workers& w = worked[call];
    return (w.More || w.First != me) ? "unverified" : "unique";
  };
  // The code a clear majority (two thirds, and at least three) of the other logs received.
  auto majority = [&](const std::string& call, int me) -> std::string {
    const auto it = heard.find(call);
    if (it == heard.end()) return {};
    std::map<std::string, int> votes;
    int logs = 0;
    for (const auto& [log, codes] : it->second) {
      if (log == me) continue;
      ++logs;
      std::unordered_set<std::string> once(codes.begin(), codes.end());
      for (const auto& code : once) ++votes[code];
    }
    for (const auto& [code, k] : votes)
      if (k >= 3 && 3 * k >= 2 * logs) return code;
    return {};
  };
  // The line as the logs show it when its callsign names no station that worked it: nil in the
  // log of the station it names, else unverified or unique, or busted by the majority.
  auto asLogged = [&](TruthRow& r, const Event& e, int s, int me) {
    const int z = stationOf(r.Call);
    if (z >= 0 && c.Stations[static_cast<size_t>(z)].SendsLog) {
      r.Status = "nil";
      return;
    }
    const std::string m = z >= 0 && !c.Stations[static_cast<size_t>(z)].Oblast.empty() ? majority(r.Call, me) : "";
    if (!m.empty() && m != ReceivedExchange(c, e, s)) {
      r.Status = "busted_exch";
      r.CorrectExch = m;
    } else {
      r.Status = noLog(r.Call, me);
    }
  };

  std::vector<TruthRow> rows;
  for (size_t st = 0; st < n; ++st) {
    const Station& me = c.Stations[st];
    // The files a later one replaced: none of their lines is checked.
    const auto files = FilesOf(c, st);
    for (size_t f = 0; f < c.Earlier[st].size(); ++f) {
      int line = HeaderLinesOf(c.Opt);
      for (auto [ev, s] : c.Earlier[st][f].Lines) {
        const Event& e = c.Events[static_cast<size_t>(ev)];
        TruthRow r;
        r.Log = me.Call;
        r.Line = ++line;
        r.Status = "superseded";
        r.Call = LoggedCall(c, e, s);
        r.Band = std::string(Bands[static_cast<size_t>(LoggedBand(e, s))].Text);
        r.Mode = std::string(ModeNames[static_cast<size_t>(e.Mode)]);
        r.Injected = files[f];
        rows.push_back(std::move(r));
      }
    }
    std::unordered_set<std::string> seen;
    for (auto [ev, s] : c.Logs[st]) {
      const Event& e = c.Events[static_cast<size_t>(ev)];
      const int o = 1 - s;
      const Station& partner = c.Stations[static_cast<size_t>(e.Station[o])];
      TruthRow r;
      r.Log = me.Call;
      r.Line = e.Line[s];
      r.Call = LoggedCall(c, e, s);
      r.Band = std::string(Bands[static_cast<size_t>(LoggedBand(e, s))].Text);
      r.Mode = std::string(ModeNames[static_cast<size_t>(e.Mode)]);
      const bool mine = e.Side == s || e.Kind == Fault::DoubleBust;
      // This side logged the partner's callsign wrong.
      const bool busted =
          (e.Kind == Fault::BustCall || e.Kind == Fault::DoubleBust || (e.Kind == Fault::Dupe && !e.Bust.empty())) &&
          mine;
      switch (e.Kind) {
        case Fault::None: break;
        case Fault::Drop: r.Injected = mine ? "" : "dropped_by_partner"; break;
        case Fault::BustCall: r.Injected = mine ? "busted_call" : "busted_call_by_partner"; break;
        case Fault::BustExch: r.Injected = mine ? "busted_exch" : "busted_exch_by_partner"; break;
        case Fault::WrongBand: r.Injected = mine ? "wrong_band" : "wrong_band_by_partner"; break;
        case Fault::DoubleBust: r.Injected = "double_bust"; break;
        case Fault::Dupe: r.Injected = busted ? "busted_call_on_dupe" : "dupe"; break;
        case Fault::OutOfPeriod: r.Injected = "out_of_period"; break;
        case Fault::BothWrongBand: r.Injected = "wrong_band_both"; break;
      }
      const int t = e.Minute + e.Jitter[s];
      const bool partnerLine = partner.SendsLog && Logged(c, e, o);
      // A busted callsign that the partner's line shows is no repeat of anything, nor repeated;
      // the station worked counts as one with or without its /P where it sent a log.
      const bool shown = busted && partnerLine && t >= 0 && t < PeriodMinutes;
      const std::string station = !busted && partner.SendsLog ? partner.Call : r.Call;
      if (!shown && !seen.insert(station + '|' + r.Band + '|' + r.Mode).second) {
        r.Status = "dupe";
      } else if (t < 0 || t >= PeriodMinutes) {
        r.Status = "out_of_period";
      } else if (busted) {
        if (partnerLine) {
          r.Status = "busted_call";
          r.CorrectCall = partner.Call;
          r.PartnerLine = e.Line[o];
        } else {
          asLogged(r, e, s, static_cast<int>(st));
        }
      } else if (partner.SendsLog) {
        if (!partnerLine || e.Kind == Fault::WrongBand) {
          r.Status = "nil";
        } else {
          r.PartnerLine = e.Line[o];
          // What the partner sent as the rules decide it: a domestic station's oblast by the
          // majority of the other logs where there is one, else its log's sent field; a serial
          // number as sent (a renumbered log shows its shift in the lines around).
          std::string sent = SentExchange(c, e, o);
          if (!partner.Oblast.empty()) {
            const std::string m = majority(partner.Call, static_cast<int>(st));
            sent = m.empty() ? LoggedSent(c, e, o) : m;
          }
          if (ReceivedExchange(c, e, s) != sent) {
            r.Status = "busted_exch";
            r.CorrectExch = sent;
          } else {
            r.Status = "ok";
          }
          if (r.Injected.empty() && LoggedSent(c, e, o) != SentExchange(c, e, o))
            r.Injected = partner.Oblast.empty() ? "renumbered_by_partner" : "wrong_sent_by_partner";
        }
      } else {
        asLogged(r, e, s, static_cast<int>(st));
      }
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

void WriteContest(const Contest& c, const std::string& dirName) {
  namespace fs = std::filesystem;
  const fs::path dir(dirName), logs = dir / "logs";
  fs::create_directories(dir);
  fs::remove_all(logs);
  fs::create_directories(logs);
  std::string csv =
      "log,file,sent,clock_offset,category_operator,category_band,category_mode,qsos,logged_oblast,renumbered_from\n";
  std::string categories = "call,category\n";
  // Every file sent, with the minute it came in.
  std::vector<std::pair<int, std::string>> received;
  char buf[256];
  for (size_t st = 0; st < c.Stations.size(); ++st) {
    const Station& me = c.Stations[st];
    const auto files = FilesOf(c, st);
    const std::string file = files.empty() ? "" : files.back();
    csv += me.Call + ',' + file + ',' + (me.SendsLog ? "1" : "0") + ',' + std::to_string(me.ClockOffset) + ',' +
           CategoryOperator(me) + ',' + CategoryBand(me) + ',' + CategoryMode(me) + ',' +
           std::to_string(c.Logs[st].size()) + ',' + me.LoggedOblast + ',' + std::to_string(me.RenumberedFrom) + '\n';
    if (!me.SendsLog) continue;
    categories += me.Call + ',' + CategoryWords(me) + '\n';
    for (size_t f = 0; f < files.size(); ++f) {
      const bool last = f + 1 == files.size();
      const fs::path p = logs / files[f];
      WriteFile(p, LogText(c, me, last ? c.Logs[st] : c.Earlier[st][f].Lines));
      const int at = last ? me.ReceivedAt : c.Earlier[st][f].ReceivedAt;
      std::error_code ec;
      fs::last_write_time(p, ReceivedTime(at), ec);
      if (ec) throw std::runtime_error("cannot set the time of " + p.string() + ": " + ec.message());
      received.emplace_back(at, files[f]);
    }
  }
  WriteFile(dir / "logs.csv", csv);
  WriteFile(dir / "categories.csv", categories);
  std::sort(received.begin(), received.end());
  std::string order = "# the log files in the order received, oldest first\n";
  for (const auto& [at, file] : received) order += "logs/" + file + '\n';
  WriteFile(dir / "received.txt", order);

  std::string truth = "log,line,status,call,band,mode,correct_call,correct_exch,partner_line,injected\n";
  for (const TruthRow& r : Truth(c)) {
    truth += r.Log + ',' + std::to_string(r.Line) + ',' + r.Status + ',' + r.Call + ',' + r.Band + ',' + r.Mode + ',' +
             r.CorrectCall + ',' + r.CorrectExch + ',' + (r.PartnerLine ? std::to_string(r.PartnerLine) : "") + ',' +
             r.Injected + '\n';
  }
  WriteFile(dir / "truth.csv", truth);

  const Options& o = c.Opt;
  static const char* shapes[] = {"contest", "pair", "star", "edit"};
  std::snprintf(buf, sizeof buf,
                "seed=%llu\nshape=%s\nstations=%d\nmean_qsos=%g\nlog_share=%g\ndomestic_share=%g\nerrors=%g\ndigi=%d\n",
                static_cast<unsigned long long>(o.Seed), shapes[static_cast<int>(o.Kind)], o.Stations, o.MeanQsos,
                o.LogShare, o.DomesticShare, o.Errors, o.Digi ? 1 : 0);
  std::string info = buf;
  // The entries' options where they are on (a contest without them reads as before they were).
  if (o.BothWrongBand > 0) info += "both_wrong_band=" + Number(o.BothWrongBand) + "\n";
  if (o.Resubmitted > 0) info += "resubmitted=" + Number(o.Resubmitted) + "\n";
  if (o.Checklogs > 0) info += "checklogs=" + Number(o.Checklogs) + "\n";
  if (o.Adif > 0) info += "adif=" + Number(o.Adif) + "\n";
  if (o.PowerCategories) info += "power_categories=1\n";
  // The period as the check takes it: from the start up to, not including, the end.
  info += "period_start=" + PeriodText(0) + "\nperiod_end=" + PeriodText(PeriodMinutes) + "\n";
  WriteFile(dir / "contest.txt", info);
}

}  // namespace vdx::sim
