#pragma once
// The worked-QSO register: every QSO registered since the last recalculation, kept in ascending
// ordinal order of callsign so that the entries of one callsign form one run.
//
// The runs live in an ordered tree keyed by callsign: finding a callsign is the bisection of the
// duplicate test, and a new QSO lands in its place at once, so the register never has to be
// re-sorted and adding costs O(log n) whatever the order the QSOs arrive in (a live log, or a
// database that sorts callsigns case-insensitively). Band and mode texts repeat across a log, so
// each entry keeps them as small numbers into a table of the distinct texts.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scoring/qso.h"

namespace vdx {

class TQsoRegister {
 public:
  // True when an entry has the same callsign, band and mode (each compared ordinally).
  bool Contains(std::string_view callSign, std::string_view band, std::string_view mode) const;
  void Add(const TQSO& qso);
  void Clear();
  int Count() const { return count_; }
  // The entries in register order: ascending callsign; within a run, in the order of adding.
  std::vector<TQSO> Entries() const;

 private:
  struct Entry {
    std::uint32_t band;
    std::uint32_t mode;
  };
  std::uint32_t Intern(std::string_view s);
  std::map<Text, std::vector<Entry>, std::less<>> runs_;
  std::vector<Text> texts_;
  std::unordered_map<Text, std::uint32_t, TextHash, std::equal_to<>> textIds_;
  int count_ = 0;
};

}  // namespace vdx
