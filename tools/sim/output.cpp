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
  // What the logs received from each domestic station that sent no log: per log, its codes.
  std::unordered_map<int, std::map<int, std::vector<std::string>>> heard;
  for (size_t st = 0; st < n; ++st)
    for (auto [ev, s] : c.Logs[st]) {
      const Event& e = c.Events[static_cast<size_t>(ev)];
      Workers& w = worked[LoggedCall(c, e, s)];
      if (w.First < 0) w.First = static_cast<int>(st);
      else if (w.First != static_cast<int>(st)) w.More = true;
      const int y = e.Station[1 - s];
      const Station& ys = c.Stations[static_cast<size_t>(y)];
      if (!ys.SendsLog && !ys.Oblast.empty() && !(e.Kind == Fault::BustCall && e.Side == s))
        heard[y][static_cast<int>(st)].push_back(ReceivedExchange(c, e, s));
    }
  auto noLog = [&](const std::string& call, int me) {
    const Workers& w = worked[call];
    return (w.More || w.First != me) ? "unverified" : "unique";
  };
  // The code a clear majority (more than half, and at least three) of the other logs received.
  auto majority = [&](int y, int me) -> std::string {
    const auto it = heard.find(y);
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
      if (k >= 3 && 2 * k > logs) return code;
    return {};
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
      const bool mine = e.Side == s;
      switch (e.Kind) {
        case Fault::None: break;
        case Fault::Drop: r.Injected = mine ? "" : "dropped_by_partner"; break;
        case Fault::BustCall: r.Injected = mine ? "busted_call" : "busted_call_by_partner"; break;
        case Fault::BustExch: r.Injected = mine ? "busted_exch" : "busted_exch_by_partner"; break;
        case Fault::WrongBand: r.Injected = mine ? "wrong_band" : "wrong_band_by_partner"; break;
        case Fault::Dupe: r.Injected = "dupe"; break;
        case Fault::OutOfPeriod: r.Injected = "out_of_period"; break;
      }
      const int t = e.Minute + e.Jitter[s];
      const bool partnerLine = partner.SendsLog && Logged(c, e, o);
      if (!seen.insert(r.Call + '|' + r.Band + '|' + r.Mode).second) {
        r.Status = "dupe";
      } else if (t < 0 || t >= PeriodMinutes) {
        r.Status = "out_of_period";
      } else if (e.Kind == Fault::BustCall && mine) {
        if (partnerLine) {
          r.Status = "busted_call";
          r.CorrectCall = partner.Call;
          r.PartnerLine = e.Line[o];
        } else {
          r.Status = noLog(r.Call, static_cast<int>(st));
        }
      } else if (partner.SendsLog) {
        if (!partnerLine || e.Kind == Fault::WrongBand) {
          r.Status = "nil";
        } else {
          r.PartnerLine = e.Line[o];
          if (e.Kind == Fault::BustExch && mine) {
            r.Status = "busted_exch";
            r.CorrectExch = SentExchange(c, e, o);
          } else {
            r.Status = "ok";
          }
        }
      } else {
        const std::string m = partner.Oblast.empty() ? std::string() : majority(e.Station[o], static_cast<int>(st));
        if (!m.empty() && m != ReceivedExchange(c, e, s)) {
          r.Status = "busted_exch";
          r.CorrectExch = m;
        } else {
          r.Status = noLog(r.Call, static_cast<int>(st));
        }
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
  std::string csv = "log,file,sent,clock_offset,category_operator,category_band,category_mode,qsos\n";
  std::string text;
  char buf[256];
  for (size_t st = 0; st < c.Stations.size(); ++st) {
    const Station& me = c.Stations[st];
    const std::string file = me.SendsLog ? FileOf(me.Call) : "";
    csv += me.Call + ',' + file + ',' + (me.SendsLog ? "1" : "0") + ',' + std::to_string(me.ClockOffset) + ',' +
           (me.Multi ? "MULTI-OP" : "SINGLE-OP") + ',' + CategoryBand(me) + ',' + CategoryMode(me) + ',' +
           std::to_string(c.Logs[st].size()) + '\n';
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
                    me.Call.c_str(), rst.data(), SentExchange(c, e, s).c_str(), LoggedCall(c, e, s).c_str(), rst.data(),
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
  info += "period_start=" + DateOf(0) + " " + TimeOf(0) + "\n";
  info += "period_end=" + DateOf(PeriodMinutes - 1) + " " + TimeOf(PeriodMinutes - 1) + "\n";
  WriteFile(dir / "contest.txt", info);
}

}  // namespace vdx::sim
