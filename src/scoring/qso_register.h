#pragma once
// The worked-QSO register: every QSO registered since the last recalculation, with the duplicate
// test (same callsign, band and mode).
//
// The QSOs of one callsign form a run. Runs are found by a hash of the callsign (open addressing
// over an array of slots, each a run's number and its callsign's hash, so that a probe that
// misses reads no run), so finding or adding costs O(1) expected whatever the order the
// QSOs arrive in: a live log, a file in time order, a database sorted by callsign ordinally or
// case-insensitively. Storage is flat: the callsigns one after another in one text, the runs and
// the entries in two arrays (each run's entries chained in the order of adding), so clearing or
// destroying a register of n QSOs frees a handful of blocks, not n nodes. Band and mode texts
// repeat across a log, so each entry keeps them as small numbers into a table of the distinct texts
// (scanned while they are few, else found by a hash of the same flat kind as the callsigns').
//
// A callsign is worked on a few bands and modes, and its run is walked. A host that writes
// frequencies as band texts can give one callsign thousands of entries, so a run longer than a few
// entries is found through a second hash, of (run, band, mode), over the whole register: the walk
// stays the common case's cost, the hash bounds the rare one's.
//
// Costs, for n QSOs:
//   Contains, AddIfAbsent   O(1) expected, however many entries the callsign has
//   Add                     O(1) amortised
//   Clear                   O(distinct band and mode texts), plus the slots of the text and pair
//                           hashes where the last fill used them; the arrays keep their memory
//                           for the next fill
//   Entries                 O(n log n): the ascending order is made only here, on demand
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/qso.h"

namespace vdx {

class TQsoRegister {
 public:
  // True when an entry has the same callsign, band and mode (each compared ordinally).
  bool Contains(std::string_view callSign, std::string_view band, std::string_view mode) const;
  // Registers the QSO unless Contains; false (and nothing changes) when it is a duplicate.
  bool AddIfAbsent(std::string_view callSign, std::string_view band, std::string_view mode);
  // Registers the QSO, duplicate or not.
  void Add(const TQSO& qso);
  void Clear();
  int Count() const { return static_cast<int>(entries_.size()); }
  // The entries in register order: ascending callsign (ordinal); within a run, in the order of adding.
  std::vector<TQSO> Entries() const;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // A log's band and mode texts are usually a handful: up to this many, a scan finds one sooner
  // than the hash (a host that writes frequencies gives a text per QSO, found by the hash).
  static constexpr size_t kScannedTexts = 16;
  // A run of up to this many entries is walked; a longer one has its (band, mode) pairs in pairs_.
  static constexpr std::uint32_t kWalkedEntries = 8;
  struct Run {
    size_t callStart;  // in calls_
    std::uint32_t callLength;
    std::uint32_t first;  // the run's entries: first and last in entries_, chained by Entry::next
    std::uint32_t last;
    std::uint32_t count;  // entries, duplicates that Add registered included
  };
  struct Slot {
    std::uint32_t hash;  // of the run's callsign
    std::uint32_t run;   // run number + 1, or 0 for an empty slot
  };
  struct Entry {
    std::uint32_t band;
    std::uint32_t mode;
    std::uint32_t next;  // the run's next entry, or kNone
  };
  struct TextSlot {
    std::uint32_t hash;
    std::uint32_t text;  // the text's id + 1, or 0 for an empty slot
  };
  struct Pair {
    std::uint32_t run;  // run number + 1, or 0 for an empty slot
    std::uint32_t band;
    std::uint32_t mode;
  };

  std::string_view CallOf(const Run& r) const { return std::string_view(calls_).substr(r.callStart, r.callLength); }
  static std::uint32_t HashOf(std::string_view callSign);
  // The index slot of the callsign's run, or the empty slot where its run would go.
  size_t SlotOf(std::string_view callSign, std::uint32_t hash) const;
  bool RunHas(std::uint32_t run, std::uint32_t band, std::uint32_t mode) const;
  // The number of the callsign's run, made (empty) when there is none.
  std::uint32_t RunFor(std::string_view callSign);
  // Appends the entry to the run's chain and answers the run's entries; Append also keeps pairs_
  // for a run that is long (IndexLongRun, with the entry just chained).
  std::uint32_t Chain(std::uint32_t run, std::uint32_t band, std::uint32_t mode);
  void Append(std::uint32_t run, std::uint32_t band, std::uint32_t mode);
  void IndexLongRun(std::uint32_t run, std::uint32_t band, std::uint32_t mode);
  void GrowIndex();
  static size_t PairHash(std::uint32_t run, std::uint32_t band, std::uint32_t mode);
  // The pairs_ slot holding the pair, or the empty slot where it would go.
  size_t PairSlotOf(std::uint32_t run, std::uint32_t band, std::uint32_t mode) const;
  // Puts the pair into pairs_; false when it is there already.
  bool InsertPair(std::uint32_t run, std::uint32_t band, std::uint32_t mode);
  void GrowPairs();
  std::uint32_t Intern(std::string_view s);
  // The id of a known text, or kNone.
  std::uint32_t IdOf(std::string_view s) const;
  // The textSlots_ slot of the text, or the empty slot where it would go.
  size_t TextSlotOf(std::string_view s, std::uint32_t hash) const;
  void GrowTextIndex();

  Text calls_;                  // every run's callsign, one after another
  std::vector<Run> runs_;       // in the order their callsigns were first added
  std::vector<Entry> entries_;  // in the order of adding
  std::vector<Slot> slots_;     // the index of the runs, at most half full
  std::vector<Pair> pairs_;     // the pairs of the runs longer than kWalkedEntries, at most half full
  size_t pairCount_ = 0;
  std::vector<Text> texts_;          // the distinct band and mode texts, by id
  std::vector<TextSlot> textSlots_;  // their index once they are more than kScannedTexts, at most half full
};

}  // namespace vdx
