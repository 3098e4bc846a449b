#include "output.h"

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

std::string FileOf(const std::string& call) {
  std::string f = call;
  for (char& ch : f)
    if (ch == '/') ch = '_';
  return f + ".log";
}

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

int LoggedMinute(const Contest& c, const Event& e, int side) {
  return e.Minute + e.Jitter[side] + c.Stations[static_cast<size_t>(e.Station[side])].ClockOffset;
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  if (!f.flush()) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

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
  std::string text;
  char buf[256];
  for (size_t st = 0; st < c.Stations.size(); ++st) {
    const Station& me = c.Stations[st];
    const std::string file = me.SendsLog ? FileOf(me.Call) : "";
    csv += me.Call + ',' + file + ',' + (me.SendsLog ? "1" : "0") + ',' + std::to_string(me.ClockOffset) + ',' +
           (me.Multi ? "MULTI-OP" : "SINGLE-OP") + ',' + CategoryBand(me) + ',' + CategoryMode(me) + ',' +
           std::to_string(c.Logs[st].size()) + ',' + me.LoggedOblast + ',' + std::to_string(me.RenumberedFrom) + '\n';
    if (!me.SendsLog) continue;
    const char* eol = me.Crlf ? "\r\n" : "\n";
    text.clear();
    // HeaderLines lines before the first QSO line.
    text += std::string("START-OF-LOG: 3.0") + eol;
    text += "CALLSIGN: " + me.Call + eol;
    text += std::string("CONTEST: VONDREL-DX") + eol;
    text += std::string("CATEGORY-OPERATOR: ") + (me.Multi ? "MULTI-OP" : "SINGLE-OP") + eol;
    text += "CATEGORY-BAND: " + CategoryBand(me) + eol;
    text += "CATEGORY-MODE: " + CategoryMode(me) + eol;
    text += std::string("CREATED-BY: vondrel-sim") + eol;
    for (auto [ev, s] : c.Logs[st]) {
      const Event& e = c.Events[static_cast<size_t>(ev)];
      const int m = LoggedMinute(c, e, s);
      const int khz = e.Kind == Fault::WrongBand && e.Side == s ? e.WrongKhz : e.Khz;
      const auto rst = Reports[static_cast<size_t>(e.Mode)];
      std::snprintf(buf, sizeof buf, "QSO: %5d %s %s %s %-13s %s %-6s %-13s %s %s", khz,
                    CabrilloModes[static_cast<size_t>(e.Mode)].data(), DateOf(m).c_str(), TimeOf(m).c_str(),
                    me.Call.c_str(), rst.data(), LoggedSent(c, e, s).c_str(), LoggedCall(c, e, s).c_str(), rst.data(),
                    ReceivedExchange(c, e, s).c_str());
      text += buf;
      text += eol;
    }
    text += std::string("END-OF-LOG:") + eol;
    WriteFile(logs / file, text);
  }
  WriteFile(dir / "logs.csv", csv);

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
  // The period as the check takes it: from the start up to, not including, the end.
  info += "period_start=" + PeriodText(0) + "\nperiod_end=" + PeriodText(PeriodMinutes) + "\n";
  WriteFile(dir / "contest.txt", info);
}

}  // namespace vdx::sim
