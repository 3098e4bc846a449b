#include "scoring/qso_register.h"

#include <algorithm>
#include <numeric>

namespace vdx {

std::uint32_t TQsoRegister::HashOf(std::string_view callSign) {
  return static_cast<std::uint32_t>(TextHash{}(callSign));
}

size_t TQsoRegister::SlotOf(std::string_view callSign, std::uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.run == 0 || (s.hash == hash && CallOf(runs_[s.run - 1]) == callSign)) return i;
  }
}

bool TQsoRegister::RunHas(std::uint32_t run, std::uint32_t band, std::uint32_t mode) const {
  const Run& r = runs_[run];
  if (r.count > kWalkedEntries) return pairs_[PairSlotOf(run, band, mode)].run != 0;
  for (std::uint32_t e = r.first; e != kNone; e = entries_[e].next)
    if (entries_[e].band == band && entries_[e].mode == mode) return true;
  return false;
}

size_t TQsoRegister::PairHash(std::uint32_t run, std::uint32_t band, std::uint32_t mode) {
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = ((std::uint64_t{run} * kOdd + band) * kOdd + mode) * kOdd;
  h ^= h >> 32;  // the high bits carry every input; the slot is taken from the low ones
  return static_cast<size_t>(h);
}

size_t TQsoRegister::PairSlotOf(std::uint32_t run, std::uint32_t band, std::uint32_t mode) const {
  const size_t mask = pairs_.size() - 1;
  for (size_t i = PairHash(run, band, mode) & mask;; i = (i + 1) & mask) {
    const Pair& p = pairs_[i];
    if (p.run == 0 || (p.run == run + 1 && p.band == band && p.mode == mode)) return i;
  }
}

void TQsoRegister::GrowPairs() {
  std::vector<Pair> grown(pairs_.empty() ? 64 : pairs_.size() * 2, Pair{0, 0, 0});
  const size_t mask = grown.size() - 1;
  for (const Pair& p : pairs_) {
    if (p.run == 0) continue;
    size_t i = PairHash(p.run - 1, p.band, p.mode) & mask;
    while (grown[i].run != 0) i = (i + 1) & mask;
    grown[i] = p;
  }
  pairs_ = std::move(grown);
}

bool TQsoRegister::InsertPair(std::uint32_t run, std::uint32_t band, std::uint32_t mode) {
  if ((pairCount_ + 1) * 2 > pairs_.size()) GrowPairs();
  Pair& p = pairs_[PairSlotOf(run, band, mode)];
  if (p.run != 0) return false;
  p = {run + 1, band, mode};
  ++pairCount_;
  return true;
}

std::uint32_t TQsoRegister::IdOf(std::string_view s) const {
  if (texts_.size() <= kScannedTexts) {
    for (size_t i = 0; i < texts_.size(); ++i)
      if (texts_[i] == s) return static_cast<std::uint32_t>(i);
    return kNone;
  }
  const TextSlot& t = textSlots_[TextSlotOf(s, HashOf(s))];
  return t.text == 0 ? kNone : t.text - 1;
}

size_t TQsoRegister::TextSlotOf(std::string_view s, std::uint32_t hash) const {
  const size_t mask = textSlots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TextSlot& t = textSlots_[i];
    if (t.text == 0 || (t.hash == hash && texts_[t.text - 1] == s)) return i;
  }
}

void TQsoRegister::GrowTextIndex() {
  std::vector<TextSlot> grown(textSlots_.empty() ? 64 : textSlots_.size() * 2, TextSlot{0, 0});
  const size_t mask = grown.size() - 1;
  for (const TextSlot& t : textSlots_) {
    if (t.text == 0) continue;
    size_t i = t.hash & mask;
    while (grown[i].text != 0) i = (i + 1) & mask;
    grown[i] = t;
  }
  textSlots_ = std::move(grown);
}

bool TQsoRegister::Contains(std::string_view callSign, std::string_view band, std::string_view mode) const {
  if (runs_.empty()) return false;
  const Slot& s = slots_[SlotOf(callSign, HashOf(callSign))];
  if (s.run == 0) return false;
  const std::uint32_t b = IdOf(band), m = IdOf(mode);
  return b != kNone && m != kNone && RunHas(s.run - 1, b, m);
}

void TQsoRegister::GrowIndex() {
  std::vector<Slot> grown(slots_.empty() ? 16 : slots_.size() * 2, Slot{0, 0});
  const size_t mask = grown.size() - 1;
  for (const Slot& s : slots_) {
    if (s.run == 0) continue;
    size_t i = s.hash & mask;
    while (grown[i].run != 0) i = (i + 1) & mask;
    grown[i] = s;
  }
  slots_ = std::move(grown);
}

std::uint32_t TQsoRegister::RunFor(std::string_view callSign) {
  if ((runs_.size() + 1) * 2 > slots_.size()) GrowIndex();
  const std::uint32_t hash = HashOf(callSign);
  Slot& s = slots_[SlotOf(callSign, hash)];
  if (s.run != 0) return s.run - 1;
  runs_.push_back({calls_.size(), static_cast<std::uint32_t>(callSign.size()), kNone, kNone, 0});
  calls_.append(callSign);
  s = {hash, static_cast<std::uint32_t>(runs_.size())};
  return s.run - 1;
}

std::uint32_t TQsoRegister::Chain(std::uint32_t run, std::uint32_t band, std::uint32_t mode) {
  Run& r = runs_[run];
  const auto e = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({band, mode, kNone});
  if (r.last == kNone) r.first = e;
  else entries_[r.last].next = e;
  r.last = e;
  return ++r.count;
}

void TQsoRegister::IndexLongRun(std::uint32_t run, std::uint32_t band, std::uint32_t mode) {
  if (runs_[run].count > kWalkedEntries + 1) {
    InsertPair(run, band, mode);  // a duplicate that Add registers is there already
    return;
  }
  // The run is no longer walked: its pairs so far go into the hash.
  for (std::uint32_t e = runs_[run].first; e != kNone; e = entries_[e].next)
    InsertPair(run, entries_[e].band, entries_[e].mode);
}

void TQsoRegister::Append(std::uint32_t run, std::uint32_t band, std::uint32_t mode) {
  if (Chain(run, band, mode) > kWalkedEntries) IndexLongRun(run, band, mode);
}

std::uint32_t TQsoRegister::Intern(std::string_view s) {
  if (texts_.size() < kScannedTexts) {
    if (const std::uint32_t known = IdOf(s); known != kNone) return known;
    texts_.emplace_back(s);
    return static_cast<std::uint32_t>(texts_.size() - 1);
  }
  if (texts_.size() == kScannedTexts) {
    if (const std::uint32_t known = IdOf(s); known != kNone) return known;
    // The texts are too many to scan from now on: index those so far.
    if (textSlots_.empty()) GrowTextIndex();
    for (std::uint32_t id = 0; id < texts_.size(); ++id) {
      const std::uint32_t hash = HashOf(texts_[id]);
      textSlots_[TextSlotOf(texts_[id], hash)] = {hash, id + 1};
    }
  }
  if ((texts_.size() + 1) * 2 > textSlots_.size()) GrowTextIndex();
  const std::uint32_t hash = HashOf(s);
  TextSlot& t = textSlots_[TextSlotOf(s, hash)];
  if (t.text != 0) return t.text - 1;
  texts_.emplace_back(s);
  t = {hash, static_cast<std::uint32_t>(texts_.size())};
  return t.text - 1;
}

bool TQsoRegister::AddIfAbsent(std::string_view callSign, std::string_view band, std::string_view mode) {
  const std::uint32_t b = Intern(band), m = Intern(mode);
  const std::uint32_t run = RunFor(callSign);
  if (runs_[run].count > kWalkedEntries) {
    // One probe of the pair hash both tests and registers.
    if (!InsertPair(run, b, m)) return false;
    Chain(run, b, m);
    return true;
  }
  if (RunHas(run, b, m)) return false;
  Append(run, b, m);
  return true;
}

void TQsoRegister::Add(const TQSO& qso) {
  const std::uint32_t b = Intern(qso.Band), m = Intern(qso.Mode);
  Append(RunFor(qso.CallSign), b, m);
}

void TQsoRegister::Clear() {
  calls_.clear();
  runs_.clear();
  entries_.clear();
  slots_.clear();
  if (pairCount_ != 0) std::fill(pairs_.begin(), pairs_.end(), Pair{0, 0, 0});
  pairCount_ = 0;
  if (texts_.size() > kScannedTexts) std::fill(textSlots_.begin(), textSlots_.end(), TextSlot{0, 0});
  texts_.clear();
}

std::vector<TQSO> TQsoRegister::Entries() const {
  std::vector<std::uint32_t> order(runs_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return CallOf(runs_[a]) < CallOf(runs_[b]); });
  std::vector<TQSO> out;
  out.reserve(entries_.size());
  for (const std::uint32_t n : order)
    for (std::uint32_t e = runs_[n].first; e != kNone; e = entries_[e].next)
      out.emplace_back(Text(CallOf(runs_[n])), texts_[entries_[e].band], texts_[entries_[e].mode]);
  return out;
}

}  // namespace vdx
