#include "scoring/qso_register.h"

namespace vdx {

int CompareQsoByCall(const TQSO& a, const TQSO& b) { return CompareOrdinal(a.CallSign, b.CallSign); }

bool TQsoRegister::Contains(std::string_view callSign, std::string_view band, std::string_view mode) const {
  const auto run = runs_.find(callSign);
  if (run == runs_.end()) return false;
  for (const Entry& e : run->second)
    if (texts_[e.band] == band && texts_[e.mode] == mode) return true;
  return false;
}

std::uint32_t TQsoRegister::Intern(std::string_view s) {
  const auto it = textIds_.find(Text(s));
  if (it != textIds_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(s);
  textIds_.emplace(Text(s), id);
  return id;
}

void TQsoRegister::Add(const TQSO& qso) {
  const Entry e{Intern(qso.Band), Intern(qso.Mode)};
  auto run = runs_.find(qso.CallSign);
  if (run == runs_.end()) run = runs_.emplace(qso.CallSign, std::vector<Entry>{}).first;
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
