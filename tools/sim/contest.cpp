#include "contest.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "bands.h"

namespace vdx::sim {
namespace {

// Error rates per event at Errors = 1.
constexpr double kDrop = 0.02, kBustCall = 0.015, kBustExch = 0.012, kWrongBand = 0.003;
constexpr double kDupe = 0.005, kOutOfPeriod = 0.003, kDoubleBust = 0.002;
// Shares: of the busted calls, two edits; of the dupes, a busted call; of the QSOs with a
// portable station, its callsign logged without /P; of the stations abroad, a callsign one
// letter from an earlier station's.
constexpr double kTwoEdits = 0.1, kDupeBust = 0.2, kPlain = 0.3, kSimilar = 0.05;
// Share of the sent logs (of 10 QSOs or more) whose clock is off by minutes, by an hour.
constexpr double kClockMinutes = 0.03, kClockHour = 0.01;
// Share whose clock is a minute off, well inside the window.
constexpr double kClockDrift = 0.08;
// Faults of whole logs, from a random stream of their own (so that the rest of a seed's contest
// stays as it was): shares of the sent logs of 10 QSOs or more (of 30 for a renumbering) whose
// clock is off by hours, whose date is off by a day, by a year; of the domestic ones that say
// they sent another oblast; of the others renumbered after a deleted QSO.
constexpr double kClockHours = 0.01, kClockDay = 0.01, kClockYear = 0.005;
constexpr double kWrongSent = 0.03, kRenumbered = 0.05;
constexpr int kYear = 365 * 1440;
// The entries' random stream, apart from the rest likewise; of the logs sent earlier too, the
// share sent three times.
constexpr std::uint64_t kEntriesStream = 0xE27A1E5ull;
constexpr double kThreeFiles = 0.3;
// Real QSOs keep this far from the period's ends, so a minute's lag never takes one outside.
constexpr int kMargin = 3;

// Day light over Europe, 0 at night to 1 at noon, by UTC hour.
double Daylight(double hourUtc) { return 0.5 + 0.5 * std::cos((hourUtc - 12.5) * 3.141592653589793 / 12.0); }

double BandWeight(int band, double hourUtc) {
  static constexpr double day[BandCount] = {0.0, 0.05, 0.15, 0.35, 0.3, 0.15};
  static constexpr double night[BandCount] = {0.18, 0.37, 0.35, 0.1, 0.0, 0.0};
  const double d = Daylight(hourUtc);
  return d * day[band] + (1 - d) * night[band];
}

double HourOf(int minute) { return std::fmod(12.0 + minute / 60.0, 24.0); }

std::uint64_t PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}
int SlotBit(int band, int mode) { return 1 << (band * ModeCount + mode); }

int KhzIn(Rng& rng, int band, int mode) {
  const BandInfo& b = Bands[static_cast<size_t>(band)];
  const int lo = mode == Cw ? b.CwLow : mode == Ssb ? b.PhLow : b.DigiLow;
  const int hi = mode == Cw ? b.CwHigh : mode == Ssb ? b.PhHigh : b.DigiHigh;
  return rng.Between(lo, hi);
}

bool HasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A callsign one edit from call as a CW operator mishears it; empty when none is found. It is a
// callsign nobody has, or, when existing accepts it, another station's.
template <class Accept>
std::string BustOf(const std::string& call, Rng& rng, const CallMaker& calls, Accept existing) {
  static constexpr std::string_view groups[] = {"SH5", "UV4", "B6D", "WJ1"};
  const size_t slash = call.find('/');
  const std::string base = call.substr(0, slash), tail = slash == std::string::npos ? "" : call.substr(slash);
  for (int attempt = 0; attempt < 30; ++attempt) {
    std::string b = base;
    const double r = rng.Uniform();
    if (r < 0.6) {
      std::vector<size_t> at;
      for (size_t i = 0; i < b.size(); ++i)
        for (auto g : groups)
          if (g.find(b[i]) != std::string_view::npos) at.push_back(i);
      if (at.empty()) continue;
      const size_t i = at[static_cast<size_t>(rng.Below(static_cast<int>(at.size())))];
      for (auto g : groups)
        if (g.find(b[i]) != std::string_view::npos) {
          char c;
          do c = g[static_cast<size_t>(rng.Below(3))];
          while (c == b[i]);
          b[i] = c;
          break;
        }
    } else if (r < 0.7) {
      // Two neighbours swapped, the commonest slip of a keyboard.
      if (b.size() < 2) continue;
      const size_t i = static_cast<size_t>(rng.Below(static_cast<int>(b.size()) - 1));
      if (b[i] == b[i + 1]) continue;
      std::swap(b[i], b[i + 1]);
    } else if (r < 0.85) {
      if (b.size() <= 3) continue;
      b.erase(static_cast<size_t>(rng.Below(static_cast<int>(b.size()))), 1);
    } else {
      const size_t i = static_cast<size_t>(rng.Below(static_cast<int>(b.size()) + 1));
      // A letter sent twice, or one from nowhere.
      const char c = (i > 0 && rng.Chance(0.5)) ? b[i - 1] : static_cast<char>('A' + rng.Below(26));
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(i), c);
    }
    std::string out = b + tail;
    if (out != call && HasDigit(b) && (!calls.Taken(out) || existing(out))) return out;
  }
  return {};
}

// One of the callsigns one edit from call that accept takes, or empty.
template <class Accept>
std::string NeighbourOf(const std::string& call, Rng& rng, Accept accept) {
  static constexpr std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
  std::vector<std::string> found;
  auto consider = [&](std::string x) {
    if (x != call && HasDigit(x) && accept(x)) found.push_back(std::move(x));
  };
  for (size_t i = 0; i <= call.size(); ++i) {
    if (i < call.size()) consider(call.substr(0, i) + call.substr(i + 1));
    for (char ch : chars) {
      if (i < call.size()) {
        std::string x = call;
        x[i] = ch;
        consider(x);
      }
      consider(call.substr(0, i) + ch + call.substr(i));
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found.empty() ? std::string() : found[static_cast<size_t>(rng.Below(static_cast<int>(found.size())))];
}

std::string BustSerial(int serial, Rng& rng) {
  std::string s = std::to_string(serial);
  for (;;) {
    std::string t = s;
    const double r = rng.Uniform();
    if (r < 0.4) {
      t[static_cast<size_t>(rng.Below(static_cast<int>(t.size())))] = static_cast<char>('0' + rng.Below(10));
    } else if (r < 0.6 && t.size() >= 2) {
      const size_t i = static_cast<size_t>(rng.Below(static_cast<int>(t.size()) - 1));
      std::swap(t[i], t[i + 1]);
    } else if (r < 0.8 && t.size() >= 2) {
      t.erase(t.size() - 1);
    } else {
      t = std::to_string(std::max(1, serial + (rng.Chance(0.5) ? 1 : -1) * rng.Between(1, 9)));
    }
    if (t.front() != '0' && t != s) return t;
  }
}

// Lognormal activities with the given mean, capped.
int Activity(Rng& rng, double mean, int cap) {
  constexpr double sigma = 1.3;
  const double median = mean / std::exp(sigma * sigma / 2);
  const double a = median * std::exp(sigma * rng.Normal());
  return std::clamp(static_cast<int>(std::lround(a)), 1, cap);
}

void MakeStations(Contest& c, Rng& rng, CallMaker& calls) {
  const Options& o = c.Opt;
  int n = o.Stations;
  if (o.Kind == Shape::Pair) n = 2;
  if (o.Kind == Shape::Star) n = o.Stations + 1;
  const int cap = std::max(1, std::min(3000, (n - 1) * BandCount * 2 / 2));
  c.Stations.resize(static_cast<size_t>(n));
  // Dense callsigns for the Edit shape: K, a digit, three letters of A to J, in order, so that the
  // stations fill whole digits and each has some thirty others one edit away.
  std::vector<std::string> dense;
  if (o.Kind == Shape::Edit) {
    for (int d = 0; d < 10; ++d)
      for (int x = 0; x < 1000; ++x)
        dense.push_back(std::string("K") + static_cast<char>('0' + d) + static_cast<char>('A' + x / 100) +
                        static_cast<char>('A' + x / 10 % 10) + static_cast<char>('A' + x % 10));
  }
  for (int i = 0; i < n; ++i) {
    Station& s = c.Stations[static_cast<size_t>(i)];
    if (o.Kind == Shape::Edit && static_cast<size_t>(i) < dense.size()) {
      s.Call = dense[static_cast<size_t>(i)];
      calls.Take(s.Call);
    } else if (rng.Chance(o.DomesticShare)) {
      s.Call = calls.Domestic(rng, s.Oblast);
    } else {
      // A callsign one letter from an earlier station's abroad: similar calls in one pile-up.
      if (i > 0 && rng.Chance(kSimilar)) {
        const Station& near = c.Stations[static_cast<size_t>(rng.Below(i))];
        if (near.Oblast.empty()) s.Call = calls.Similar(rng, near.Call);
      }
      if (s.Call.empty()) s.Call = calls.Foreign(rng);
      if (rng.Chance(0.01)) {
        s.Call += "/P";
        calls.Take(s.Call);
      }
    }
    s.Activity = Activity(rng, o.MeanQsos, cap);
    s.Multi = rng.Chance(std::min(0.6, 0.05 + s.Activity / 3000.0));
    if (!s.Multi && rng.Chance(0.12)) {
      static const std::vector<double> w = {0.08, 0.12, 0.2, 0.3, 0.2, 0.1};
      s.BandMask = 1 << rng.Weighted(w);
      s.Activity = std::max(1, s.Activity / 2);
    }
    const double m = rng.Uniform();
    s.ModeMask = m < 0.35 ? 1 : m < 0.6 ? 2 : o.Digi ? 7 : 3;
    if (o.Digi && m > 0.95) s.ModeMask = 4;
    s.Crlf = rng.Chance(0.3);
    if (o.Kind == Shape::Star) {
      s.BandMask = 0x3F;
      s.ModeMask = 3;
    }
  }
  // Who sends a log: more likely the busier a station was. A logistic curve over log activity,
  // its centre found so that the expected share is LogShare.
  auto share = [&](double centre) {
    double sum = 0;
    for (const Station& s : c.Stations) sum += 1 / (1 + std::exp(-1.5 * (std::log(s.Activity) - centre)));
    return sum / n;
  };
  double lo = -20, hi = 20;
  for (int k = 0; k < 60; ++k) {
    const double mid = (lo + hi) / 2;
    (share(mid) > o.LogShare ? lo : hi) = mid;
  }
  for (Station& s : c.Stations) {
    const double p = 1 / (1 + std::exp(-1.5 * (std::log(s.Activity) - lo)));
    s.SendsLog = o.Kind != Shape::Contest && o.Kind != Shape::Edit ? true : rng.Chance(p);
  }
}

class Slots {
 public:
  bool Free(int a, int b, int band, int mode) const {
    const auto it = used_.find(PairKey(a, b));
    return it == used_.end() || !(it->second & SlotBit(band, mode));
  }
  void Use(int a, int b, int band, int mode) { used_[PairKey(a, b)] |= SlotBit(band, mode); }

 private:
  std::unordered_map<std::uint64_t, std::uint32_t> used_;
};

// Picks a minute and a band for a QSO of a and b in the mode; false when none is free.
bool PlaceEvent(Contest& c, Rng& rng, const std::vector<double>& minuteWeights, Slots& slots, Event& e) {
  const Station& a = c.Stations[static_cast<size_t>(e.Station[0])];
  const Station& b = c.Stations[static_cast<size_t>(e.Station[1])];
  const int bands = a.BandMask & b.BandMask;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // minuteWeights is cumulative.
    const double r = rng.Uniform() * minuteWeights.back();
    const int m =
        static_cast<int>(std::upper_bound(minuteWeights.begin(), minuteWeights.end(), r) - minuteWeights.begin());
    e.Minute = kMargin + std::min(m, static_cast<int>(minuteWeights.size()) - 1);
    std::vector<double> w(BandCount, 0.0);
    for (int band = 0; band < BandCount; ++band)
      if ((bands >> band & 1) && slots.Free(e.Station[0], e.Station[1], band, e.Mode))
        w[static_cast<size_t>(band)] = BandWeight(band, HourOf(e.Minute)) + 0.002;
    if (std::all_of(w.begin(), w.end(), [](double x) { return x == 0; })) return false;
    e.Band = static_cast<std::int8_t>(rng.Weighted(w));
    slots.Use(e.Station[0], e.Station[1], e.Band, e.Mode);
    e.Khz = KhzIn(rng, e.Band, e.Mode);
    return true;
  }
  return false;
}

int PickMode(Rng& rng, int mask) {
  static const std::vector<double> base = {0.55, 0.4, 0.1};
  std::vector<double> w(ModeCount);
  for (int m = 0; m < ModeCount; ++m) w[static_cast<size_t>(m)] = (mask >> m & 1) ? base[static_cast<size_t>(m)] : 0;
  return rng.Weighted(w);
}

void MakeEvents(Contest& c, Rng& rng, Slots& slots) {
  const Options& o = c.Opt;
  std::vector<double> minuteWeights;
  double acc = 0;
  for (int m = kMargin; m < PeriodMinutes - kMargin; ++m) {
    const double first = m < 180 ? 1.3 : 1.0;
    acc += first * (0.6 + 0.4 * Daylight(HourOf(m)));
    minuteWeights.push_back(acc);
  }
  auto add = [&](int a, int b) {
    const int modes = c.Stations[static_cast<size_t>(a)].ModeMask & c.Stations[static_cast<size_t>(b)].ModeMask;
    if (a == b || modes == 0) return;
    Event e{};
    e.Station[0] = a;
    e.Station[1] = b;
    e.Mode = static_cast<std::int8_t>(PickMode(rng, modes));
    if (PlaceEvent(c, rng, minuteWeights, slots, e)) c.Events.push_back(std::move(e));
  };
  if (o.Kind == Shape::Pair) {
    // Every QSO on 14 MHz, CW and SSB in turn, spread evenly over the period.
    for (int i = 0; i < o.PairQsos; ++i) {
      Event e{};
      e.Station[0] = 0;
      e.Station[1] = 1;
      e.Band = 3;
      e.Mode = static_cast<std::int8_t>(i % 2);
      e.Minute = kMargin + static_cast<int>(static_cast<long long>(i) * (PeriodMinutes - 2 * kMargin) / o.PairQsos);
      e.Khz = KhzIn(rng, e.Band, e.Mode);
      c.Events.push_back(std::move(e));
    }
    return;
  }
  if (o.Kind == Shape::Star) {
    // Station 0 is the one every other station worked, on one to twelve band and mode slots.
    c.Stations[0].BandMask = 0x3F;
    c.Stations[0].ModeMask = 7;
    for (int s = 1; s < static_cast<int>(c.Stations.size()); ++s) {
      const int k = rng.Between(1, 12);
      for (int j = 0; j < k; ++j) add(0, s);
    }
    return;
  }
  // The configuration model: each station's activity in stubs, shuffled, paired in turn.
  std::vector<int> stubs;
  for (size_t i = 0; i < c.Stations.size(); ++i)
    stubs.insert(stubs.end(), static_cast<size_t>(c.Stations[i].Activity), static_cast<int>(i));
  rng.Shuffle(stubs);
  for (size_t k = 0; k + 1 < stubs.size(); k += 2) add(stubs[k], stubs[k + 1]);
}

void InjectErrors(Contest& c, Rng& rng, Slots& slots, CallMaker& calls) {
  const Options& o = c.Opt;
  if (o.Kind == Shape::Pair) return;
  const double scale = o.Errors * (o.Kind == Shape::Edit ? 5.0 : 1.0);
  const size_t n = c.Events.size();
  Rng entries(o.Seed ^ kEntriesStream);
  std::unordered_map<std::string, int> byCall;
  for (size_t i = 0; i < c.Stations.size(); ++i) byCall.emplace(c.Stations[i].Call, static_cast<int>(i));
  for (size_t i = 0; i < n; ++i) {
    Event& e = c.Events[i];
    e.Jitter[rng.Below(2)] = static_cast<std::int8_t>(rng.Below(2));
    for (int side = 0; side < 2; ++side) {
      const std::string& worked = c.Stations[static_cast<size_t>(e.Station[1 - side])].Call;
      if (worked.size() > 2 && worked.ends_with("/P") && rng.Chance(kPlain)) e.Plain[side] = true;
    }
    const double r = rng.Uniform() / scale;
    e.Side = static_cast<std::int8_t>(rng.Below(2));
    const Station& me = c.Stations[static_cast<size_t>(e.Station[e.Side])];
    const Station& other = c.Stations[static_cast<size_t>(e.Station[1 - e.Side])];
    if (r < kDrop) {
      e.Kind = Fault::Drop;
    } else if (r < kDrop + kBustCall) {
      // A quarter of the busted calls may be another station's, one the logging side has not
      // worked in this band and mode (else the line would be a dupe of that QSO).
      const bool intoExisting = rng.Chance(0.25);
      const int self = e.Station[e.Side];
      auto another = [&](const std::string& x) {
        const auto it = byCall.find(x);
        return it != byCall.end() && it->second != self && slots.Free(self, it->second, e.Band, e.Mode);
      };
      if (intoExisting) e.Bust = NeighbourOf(other.Call, rng, another);
      if (e.Bust.empty()) {
        e.Bust = BustOf(other.Call, rng, calls, [](const std::string&) { return false; });
        if (!e.Bust.empty() && rng.Chance(kTwoEdits)) {
          std::string twice = BustOf(e.Bust, rng, calls, [](const std::string&) { return false; });
          if (!twice.empty() && twice != other.Call && twice.size() >= 4) e.Bust = twice;
        }
      }
      if (!e.Bust.empty()) {
        if (const auto it = byCall.find(e.Bust); it != byCall.end()) slots.Use(self, it->second, e.Band, e.Mode);
        calls.Take(e.Bust);
        e.Kind = Fault::BustCall;
      }
    } else if (r < kDrop + kBustCall + kDoubleBust) {
      const Station& s0 = c.Stations[static_cast<size_t>(e.Station[0])];
      const Station& s1 = c.Stations[static_cast<size_t>(e.Station[1])];
      if (s0.SendsLog && s1.SendsLog) {
        auto none = [](const std::string&) { return false; };
        e.Bust = BustOf(s1.Call, rng, calls, none);
        e.OtherBust = BustOf(s0.Call, rng, calls, none);
        if (!e.Bust.empty() && !e.OtherBust.empty()) {
          calls.Take(e.Bust);
          calls.Take(e.OtherBust);
          e.Kind = Fault::DoubleBust;
          e.Side = 0;
        } else {
          e.Bust.clear();
          e.OtherBust.clear();
        }
      }
    } else if (r < kDrop + kBustCall + kDoubleBust + kBustExch) {
      e.Kind = Fault::BustExch;  // the wrong text is chosen once the serials are known
    } else if (r < kDrop + kBustCall + kDoubleBust + kBustExch + kWrongBand && me.BandMask == 0x3F) {
      std::vector<int> free;
      for (int b = 0; b < BandCount; ++b)
        if (b != e.Band && slots.Free(e.Station[0], e.Station[1], b, e.Mode)) free.push_back(b);
      if (!free.empty()) {
        e.Kind = Fault::WrongBand;
        e.LoggedBand = static_cast<std::int8_t>(free[static_cast<size_t>(rng.Below(static_cast<int>(free.size())))]);
        slots.Use(e.Station[0], e.Station[1], e.LoggedBand, e.Mode);
        e.WrongKhz = KhzIn(rng, e.LoggedBand, e.Mode);
      }
    }
    // Both sides on the same wrong band: the pair's band set wrong on both rigs' logging programs,
    // or both read the band off a wrong frequency. Only between all-band entries, whose
    // categories the wrong band does not contradict.
    if (e.Kind == Fault::None && o.BothWrongBand > 0 && entries.Chance(o.BothWrongBand * scale) &&
        c.Stations[static_cast<size_t>(e.Station[0])].BandMask == 0x3F &&
        c.Stations[static_cast<size_t>(e.Station[1])].BandMask == 0x3F) {
      std::vector<int> free;
      for (int b = 0; b < BandCount; ++b)
        if (b != e.Band && slots.Free(e.Station[0], e.Station[1], b, e.Mode)) free.push_back(b);
      if (!free.empty()) {
        e.Kind = Fault::BothWrongBand;
        e.LoggedBand =
            static_cast<std::int8_t>(free[static_cast<size_t>(entries.Below(static_cast<int>(free.size())))]);
        slots.Use(e.Station[0], e.Station[1], e.LoggedBand, e.Mode);
        e.WrongKhz = KhzIn(entries, e.LoggedBand, e.Mode);
      }
    }
  }
  // Dupes: the pair worked again later in the same slot; out of the period: a slot of the pair
  // worked just before the start or after the end.
  for (size_t i = 0; i < n; ++i) {
    if (rng.Chance(kDupe * scale)) {
      const Event& orig = c.Events[i];
      if (orig.Kind != Fault::None) continue;
      Event d = orig;
      d.Minute = orig.Minute + rng.Between(20, 240);
      if (d.Minute >= PeriodMinutes - kMargin) continue;
      d.Kind = Fault::Dupe;
      d.Jitter[0] = d.Jitter[1] = 0;
      if (rng.Chance(kDupeBust)) {
        d.Side = static_cast<std::int8_t>(rng.Below(2));
        d.Bust = BustOf(c.Stations[static_cast<size_t>(d.Station[1 - d.Side])].Call, rng, calls,
                        [](const std::string&) { return false; });
        if (!d.Bust.empty()) calls.Take(d.Bust);
      }
      c.Events.push_back(std::move(d));
    }
    if (rng.Chance(kOutOfPeriod * scale)) {
      Event x = c.Events[i];
      x.Kind = Fault::OutOfPeriod;
      x.Jitter[0] = x.Jitter[1] = 0;
      x.Bust.clear();
      x.OtherBust.clear();
      x.LoggedBand = -1;
      x.Minute = rng.Chance(0.5) ? -rng.Between(6, 40) : PeriodMinutes + rng.Between(5, 40);
      const int bands = c.Stations[static_cast<size_t>(x.Station[0])].BandMask &
                        c.Stations[static_cast<size_t>(x.Station[1])].BandMask;
      int band = -1;
      for (int b = 0; b < BandCount; ++b)
        if ((bands >> b & 1) && slots.Free(x.Station[0], x.Station[1], b, x.Mode)) band = b;
      if (band < 0) continue;
      x.Band = static_cast<std::int8_t>(band);
      slots.Use(x.Station[0], x.Station[1], band, x.Mode);
      x.Khz = KhzIn(rng, band, x.Mode);
      c.Events.push_back(std::move(x));
    }
  }
}

void NumberAndLog(Contest& c, Rng& rng, const CallMaker& calls) {
  const size_t n = c.Stations.size();
  Rng faults(c.Opt.Seed ^ 0x5EEDFA17ull);
  // Each station's QSOs in time order: its serial numbers, and its log's lines.
  std::vector<std::vector<std::pair<int, int>>> per(n);
  for (size_t i = 0; i < c.Events.size(); ++i)
    for (int s = 0; s < 2; ++s) per[static_cast<size_t>(c.Events[i].Station[s])].push_back({static_cast<int>(i), s});
  c.Logs.assign(n, {});
  for (size_t st = 0; st < n; ++st) {
    auto& v = per[st];
    std::sort(v.begin(), v.end(), [&](auto x, auto y) {
      const Event& ex = c.Events[static_cast<size_t>(x.first)];
      const Event& ey = c.Events[static_cast<size_t>(y.first)];
      const int tx = ex.Minute + ex.Jitter[x.second], ty = ey.Minute + ey.Jitter[y.second];
      return tx != ty ? tx < ty : x.first < y.first;
    });
    int serial = 0;
    for (auto [ev, s] : v) c.Events[static_cast<size_t>(ev)].Serial[s] = ++serial;
    Station& me = c.Stations[st];
    if (!me.SendsLog) continue;
    const bool faulty = c.Opt.Kind == Shape::Contest || c.Opt.Kind == Shape::Edit;
    if (faulty && me.Oblast.empty() && v.size() >= 30 && faults.Chance(kRenumbered * c.Opt.Errors)) {
      // A QSO well inside the log deleted, one of no other fault, the later lines renumbered.
      for (size_t p = 5 + static_cast<size_t>(faults.Below(static_cast<int>(v.size()) - 25)); p + 20 < v.size(); ++p) {
        Event& e = c.Events[static_cast<size_t>(v[p].first)];
        if (e.Kind != Fault::None) continue;
        e.Kind = Fault::Drop;
        e.Side = static_cast<std::int8_t>(v[p].second);
        me.RenumberedFrom = e.Serial[v[p].second];
        break;
      }
    }
    if (faulty && !me.Oblast.empty() && faults.Chance(kWrongSent * c.Opt.Errors) && calls.Oblasts().size() > 1) {
      do me.LoggedOblast = calls.Oblasts()[static_cast<size_t>(faults.Below(static_cast<int>(calls.Oblasts().size())))];
      while (me.LoggedOblast == me.Oblast);
    }
    int line = HeaderLinesOf(c.Opt);
    for (auto [ev, s] : v)
      if (Logged(c, c.Events[static_cast<size_t>(ev)], s)) {
        c.Logs[st].push_back({ev, s});
        c.Events[static_cast<size_t>(ev)].Line[s] = ++line;
      }
    if (c.Opt.Kind != Shape::Pair && c.Logs[st].size() >= 10) {
      const double r = rng.Uniform() / c.Opt.Errors;
      if (r < kClockHour) me.ClockOffset = rng.Chance(0.5) ? 60 : -60;
      else if (r < kClockHour + kClockMinutes) me.ClockOffset = (rng.Chance(0.5) ? 1 : -1) * rng.Between(6, 30);
      else if (r < kClockHour + kClockMinutes + kClockDrift) me.ClockOffset = rng.Chance(0.5) ? 1 : -1;
      if (faulty) {
        const double f = faults.Uniform() / c.Opt.Errors;
        const int sign = faults.Chance(0.5) ? 1 : -1;
        if (f < kClockHours) me.ClockOffset = sign * 60 * faults.Between(2, 5);
        else if (f < kClockHours + kClockDay) me.ClockOffset = sign * 1440;
        else if (f < kClockHours + kClockDay + kClockYear) me.ClockOffset = sign * kYear;
      }
    }
  }
  // The wrong exchanges, now that the serials are known.
  for (Event& e : c.Events) {
    if (e.Kind != Fault::BustExch) continue;
    const int from = 1 - e.Side;
    const std::string& oblast = c.Stations[static_cast<size_t>(e.Station[from])].Oblast;
    if (!oblast.empty()) {
      // Another oblast of the list.
      const auto& codes = calls.Oblasts();
      if (codes.size() < 2) {
        e.Kind = Fault::None;
        continue;
      }
      do e.Bust = codes[static_cast<size_t>(rng.Below(static_cast<int>(codes.size())))];
      while (e.Bust == oblast);
    } else {
      e.Bust = BustSerial(e.Serial[from], rng);
    }
  }
}

// How each sent log reached the organisers: when, in which format, as a checklog, with which
// categories, and the files sent before it, each holding a part of its lines (the QSOs the
// station had not yet typed in, or lost while editing the log). A stream of its own.
void MakeEntries(Contest& c) {
  const Options& o = c.Opt;
  Rng entries((o.Seed ^ kEntriesStream) + 1);
  c.Earlier.assign(c.Stations.size(), {});
  for (size_t st = 0; st < c.Stations.size(); ++st) {
    Station& me = c.Stations[st];
    // Within a week of the end; a tenth of the logs in the first hour.
    me.ReceivedAt = entries.Chance(0.1) ? entries.Between(1, 60) : entries.Between(60, 7 * 1440);
    if (!me.SendsLog) continue;
    if (o.Checklogs > 0) me.Checklog = entries.Chance(o.Checklogs);
    // ADIF's modes are not the contest's digital mode: a log of CW and SSB only.
    if (o.Adif > 0) me.Adif = entries.Chance(o.Adif) && (me.ModeMask & 4) == 0;
    if (o.PowerCategories) {
      const double p = entries.Uniform();
      me.Power = p < 0.45 ? "HIGH" : p < 0.9 ? "LOW" : "QRP";
      me.Assisted = entries.Chance(0.3) ? "ASSISTED" : "NON-ASSISTED";
      me.Transmitter = me.Multi && entries.Chance(0.4) ? "TWO" : "ONE";
    }
    const auto& lines = c.Logs[st];
    if (o.Resubmitted > 0 && lines.size() >= 5 && entries.Chance(o.Resubmitted)) {
      const int files = entries.Chance(kThreeFiles) ? 2 : 1;
      int at = 0;
      for (int f = 0; f < files; ++f) {
        Contest::EarlierFile e;
        // Between a tenth and two fifths of the lines missing, at least one.
        const double missing = 0.1 + 0.3 * entries.Uniform();
        for (const auto& l : lines)
          if (!entries.Chance(missing)) e.Lines.push_back(l);
        if (e.Lines.size() == lines.size())
          e.Lines.erase(e.Lines.begin() + entries.Below(static_cast<int>(lines.size())));
        // Minutes to two days after the one before.
        at = e.ReceivedAt = at + entries.Between(1, 2 * 1440);
        c.Earlier[st].push_back(std::move(e));
      }
      me.ReceivedAt = at + entries.Between(1, 2 * 1440);
    }
  }
}

}  // namespace

bool Logged(const Contest& c, const Event& e, int side) {
  if (!c.Stations[static_cast<size_t>(e.Station[side])].SendsLog) return false;
  return !(e.Kind == Fault::Drop && e.Side == side);
}

std::string LoggedCall(const Contest& c, const Event& e, int side) {
  if ((e.Kind == Fault::BustCall || (e.Kind == Fault::Dupe && !e.Bust.empty())) && e.Side == side) return e.Bust;
  if (e.Kind == Fault::DoubleBust) return side == 0 ? e.Bust : e.OtherBust;
  const std::string& call = c.Stations[static_cast<size_t>(e.Station[1 - side])].Call;
  return e.Plain[side] ? call.substr(0, call.size() - 2) : call;
}

int LoggedBand(const Event& e, int side) {
  return (e.Kind == Fault::WrongBand && e.Side == side) || e.Kind == Fault::BothWrongBand ? e.LoggedBand : e.Band;
}

int LoggedKhz(const Event& e, int side) {
  return (e.Kind == Fault::WrongBand && e.Side == side) || e.Kind == Fault::BothWrongBand ? e.WrongKhz : e.Khz;
}

std::string SentExchange(const Contest& c, const Event& e, int side) {
  const Station& s = c.Stations[static_cast<size_t>(e.Station[side])];
  return s.Oblast.empty() ? std::to_string(e.Serial[side]) : s.Oblast;
}

std::string LoggedSent(const Contest& c, const Event& e, int side) {
  const Station& s = c.Stations[static_cast<size_t>(e.Station[side])];
  if (!s.Oblast.empty()) return s.LoggedOblast.empty() ? s.Oblast : s.LoggedOblast;
  const int serial = e.Serial[side];
  return std::to_string(s.RenumberedFrom > 0 && serial > s.RenumberedFrom ? serial - 1 : serial);
}

std::string ReceivedExchange(const Contest& c, const Event& e, int side) {
  if (e.Kind == Fault::BustExch && e.Side == side) return e.Bust;
  return SentExchange(c, e, 1 - side);
}

Contest Simulate(const Options& o, CallMaker& calls) {
  Contest c;
  c.Opt = o;
  Rng rng(o.Seed);
  MakeStations(c, rng, calls);
  Slots slots;
  MakeEvents(c, rng, slots);
  InjectErrors(c, rng, slots, calls);
  NumberAndLog(c, rng, calls);
  MakeEntries(c);
  return c;
}

namespace {
// Days from 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
long AbsoluteMinute(int minute) { return DaysFromCivil(PeriodYear, PeriodMonth, PeriodDay) * 1440L + 12 * 60 + minute; }
}  // namespace

std::string DateOf(int minute) {
  const long a = AbsoluteMinute(minute);
  long days = a / 1440;
  if (a % 1440 < 0) --days;
  int y, m, d;
  CivilFromDays(days, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::string TimeOf(int minute) {
  long t = AbsoluteMinute(minute) % 1440;
  if (t < 0) t += 1440;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02ld%02ld", t / 60, t % 60);
  return buf;
}

std::string PeriodText(int minute) { return DateOf(minute) + "T" + TimeOf(minute).insert(2, ":"); }

}  // namespace vdx::sim
