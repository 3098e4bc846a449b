#pragma once
// The cty.dat country file, and the country of a callsign as contest loggers find it.
//
// Each entity of the file is a header line "Name: CQ: ITU: Continent: lat: lon: tz: Prefix:"
// followed by its prefixes and exact callsigns ("=CALL"), separated by commas and ended by ';'.
// A prefix or callsign may carry overrides of its own: (CQ zone), [ITU zone], {continent},
// <lat/lon>, ~tz~. Parsing builds two hash tables, exact callsigns and prefixes. A lookup costs
// one probe for the exact callsign and one per prefix length the file uses (at most five in
// Debian's file), never a walk over the prefixes; a probe that misses touches only the table's
// array of hashes, not the keys. Where the file lists a callsign or prefix twice, the first
// entity keeps it.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/text.h"

namespace vdx::logs {

// A cty.dat that cannot be read; what() names the line.
struct CtyError : vdx::Error {
  using vdx::Error::Error;
};

struct CtyEntity {
  Text Name;
  Text DxccPrefix;  // the file's primary prefix without a leading '*' (marked entities count as their own)
  Text Continent;
  int CqZone = 0;
  int ItuZone = 0;
};

// The country of a callsign; texts empty (and CqZone 0) when it has none.
struct CtyCountry {
  std::string_view DxccPrefix;
  std::string_view Continent;
  int CqZone = 0;
  const CtyEntity* Entity = nullptr;  // null: no entity
  bool NoCountry = false;             // /MM or /AM: the station is in no country
};

class CtyDat {
 public:
  // Parses the whole file; raises CtyError on the first line it cannot read.
  static CtyDat Parse(std::string_view bytes);

  // The country of a trimmed, upper-cased callsign:
  // 1. an exact callsign entry for the whole callsign as given, slashes included;
  // 2. otherwise without its trailing operating suffixes (StripOperatingSuffix); /MM and /AM
  //    are in no country;
  // 3. with a slash left, the shorter part is the prefix (on a tie the part before the slash),
  //    unless it is the part after the slash and names no place: no prefix of the file, with
  //    only area digits after it, spells it (UT0ZZ/XYZ is UT0ZZ, UT0ZZ/OH2 is OH); a single digit
  //    after the slash replaces the callsign's area digit (K1ABC/4 is K4ABC);
  // 4. the longest prefix the file lists gives the entity, with that entry's overrides.
  CtyCountry Lookup(std::string_view call) const;

  const std::vector<CtyEntity>& Entities() const { return entities_; }
  size_t PrefixCount() const { return prefixes_.size(); }
  size_t ExactCount() const { return exact_.size(); }

 private:
  struct Entry {
    std::uint32_t entity;
    int cqZone;
    char continent[2];
  };
  // Keys (prefixes or exact callsigns) and their entries: open addressing over one array of
  // slots, each the key's hash and its item's number, kept at most half full; the keys' texts one
  // after another in one text. Find and Insert cost O(1) expected.
  class Table {
   public:
    const Entry* Find(std::string_view key) const;
    // Adds the key unless it is there already (the first entry keeps it).
    void Insert(std::string_view key, const Entry& e);
    size_t size() const { return items_.size(); }

   private:
    struct Item {
      size_t keyStart;
      std::uint32_t keyLength;
      Entry entry;
    };
    struct Slot {
      std::uint32_t hash;
      std::uint32_t item;  // item number + 1; 0 for an empty slot
    };
    static std::uint32_t Hash(std::string_view key);
    // The slot of the key, or the empty slot where it would go.
    size_t SlotOf(std::string_view key, std::uint32_t hash) const;
    // The first slot to try: the top bits of the hash times 2^32 / golden ratio, which mix every
    // character in (FNV's own low bits depend only on the characters' low bits).
    size_t HomeOf(std::uint32_t hash) const { return (hash * 2654435769u) >> shift_; }
    void Grow();
    std::vector<Item> items_;
    std::vector<Slot> slots_;
    int shift_ = 32;  // 32 - log2(slots)
    Text keys_;
  };

  CtyCountry Country(const Entry& e) const;
  // Some prefix of the file followed by nothing but digits is the whole part.
  bool NamesPlace(std::string_view part) const;
  const Entry* LongestPrefix(std::string_view call) const;

  std::vector<CtyEntity> entities_;
  Table exact_, prefixes_;
  size_t longestPrefix_ = 0;
  std::vector<bool> prefixLengths_;  // [n]: some prefix has n characters (probe only those)
};

}  // namespace vdx::logs
