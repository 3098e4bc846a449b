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

bool TQsoRegister::RunHas(const Run& r, std::uint32_t band, std::uint32_t mode) const {
  for (std::uint32_t e = r.first; e != kNone; e = entries_[e].next)
    if (entries_[e].band == band && entries_[e].mode == mode) return true;
  return false;
}

std::uint32_t TQsoRegister::IdOf(std::string_view s) const {
  if (texts_.size() <= kScannedTexts) {
    for (size_t i = 0; i < texts_.size(); ++i)
      if (texts_[i] == s) return static_cast<std::uint32_t>(i);
    return kNone;
  }
  const auto it = textIds_.find(s);
  return it == textIds_.end() ? kNone : it->second;
}

bool TQsoRegister::Contains(std::string_view callSign, std::string_view band, std::string_view mode) const {
  if (runs_.empty()) return false;
  const Slot& s = slots_[SlotOf(callSign, HashOf(callSign))];
  if (s.run == 0) return false;
  const std::uint32_t b = IdOf(band), m = IdOf(mode);
  return b != kNone && m != kNone && RunHas(runs_[s.run - 1], b, m);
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

TQsoRegister::Run& TQsoRegister::RunFor(std::string_view callSign) {
  if ((runs_.size() + 1) * 2 > slots_.size()) GrowIndex();
  const std::uint32_t hash = HashOf(callSign);
  Slot& s = slots_[SlotOf(callSign, hash)];
  if (s.run != 0) return runs_[s.run - 1];
  runs_.push_back({calls_.size(), static_cast<std::uint32_t>(callSign.size()), kNone, kNone});
  calls_.append(callSign);
  s = {hash, static_cast<std::uint32_t>(runs_.size())};
  return runs_.back();
}

void TQsoRegister::Append(Run& r, std::uint32_t band, std::uint32_t mode) {
  const auto e = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({band, mode, kNone});
  if (r.last == kNone) r.first = e;
  else entries_[r.last].next = e;
  r.last = e;
}

std::uint32_t TQsoRegister::Intern(std::string_view s) {
  if (const std::uint32_t known = IdOf(s); known != kNone) return known;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(s);
  textIds_.emplace(Text(s), id);
  return id;
}

bool TQsoRegister::AddIfAbsent(std::string_view callSign, std::string_view band, std::string_view mode) {
  const std::uint32_t b = Intern(band), m = Intern(mode);
  Run& r = RunFor(callSign);
  if (RunHas(r, b, m)) return false;
  Append(r, b, m);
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
  texts_.clear();
  textIds_.clear();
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
