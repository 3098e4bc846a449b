#include "scoring/qso_register.h"

namespace vdx {

// A log re-scored from the database arrives in callsign order: the last run is checked first.
bool TQsoRegister::Contains(std::string_view callSign, std::string_view band, std::string_view mode) const {
  if (runs_.empty() || runs_.rbegin()->first < callSign) return false;
  const auto run = runs_.rbegin()->first == callSign ? std::prev(runs_.end()) : runs_.find(callSign);
  if (run == runs_.end()) return false;
  for (const Entry& e : run->second)
    if (texts_[e.band] == band && texts_[e.mode] == mode) return true;
  return false;
}

std::uint32_t TQsoRegister::Intern(std::string_view s) {
  const auto it = textIds_.find(s);
  if (it != textIds_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(s);
  textIds_.emplace(Text(s), id);
  return id;
}

void TQsoRegister::Add(const TQSO& qso) {
  const Entry e{Intern(qso.Band), Intern(qso.Mode)};
  std::map<Text, std::vector<Entry>, std::less<>>::iterator run;
  if (runs_.empty() || runs_.rbegin()->first < qso.CallSign) {
    run = runs_.emplace_hint(runs_.end(), qso.CallSign, std::vector<Entry>{});
  } else if (runs_.rbegin()->first == qso.CallSign) {
    run = std::prev(runs_.end());
  } else {
    run = runs_.lower_bound(qso.CallSign);
    if (run == runs_.end() || run->first != qso.CallSign) run = runs_.emplace_hint(run, qso.CallSign, std::vector<Entry>{});
  }
  run->second.push_back(e);
  ++count_;
}

void TQsoRegister::Clear() {
  runs_.clear();
  texts_.clear();
  textIds_.clear();
  count_ = 0;
}

std::vector<TQSO> TQsoRegister::Entries() const {
  std::vector<TQSO> out;
  out.reserve(static_cast<size_t>(count_));
  for (const auto& [call, entries] : runs_)
    for (const Entry& e : entries) out.emplace_back(call, texts_[e.band], texts_[e.mode]);
  return out;
}

}  // namespace vdx
