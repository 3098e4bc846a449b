#include "logs/cty_dat.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <charconv>

#include "base/lines.h"
#include "logs/callsign.h"

namespace vdx::logs {
namespace {

[[noreturn]] void Fail(int line, const Text& why) {
  throw CtyError("cty.dat line " + std::to_string(line) + ": " + why);
}

bool ParseInt(std::string_view s, int& out) {
  s = TrimView(s);
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::uint32_t CtyDat::Table::Hash(std::string_view key) {
  std::uint32_t h = 2166136261u;  // FNV-1a: a multiply per character, quick on keys this short
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

size_t CtyDat::Table::SlotOf(std::string_view key, std::uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = HomeOf(hash);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.item == 0) return i;
    if (s.hash == hash) {
      const Item& item = items_[s.item - 1];
      if (std::string_view(keys_).substr(item.keyStart, item.keyLength) == key) return i;
    }
  }
}

const CtyDat::Entry* CtyDat::Table::Find(std::string_view key) const {
  if (items_.empty()) return nullptr;
  const Slot& s = slots_[SlotOf(key, Hash(key))];
  return s.item == 0 ? nullptr : &items_[s.item - 1].entry;
}

void CtyDat::Table::Grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? 64 : slots_.size() * 2));
  shift_ = 32 - std::countr_zero(slots_.size());
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.item == 0) continue;
    size_t i = HomeOf(s.hash);
    while (slots_[i].item != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void CtyDat::Table::Insert(std::string_view key, const Entry& e) {
  if ((items_.size() + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t hash = Hash(key);
  Slot& s = slots_[SlotOf(key, hash)];
  if (s.item != 0) return;
  items_.push_back({keys_.size(), static_cast<std::uint32_t>(key.size()), e});
  keys_.append(key);
  s = {hash, static_cast<std::uint32_t>(items_.size())};
}

CtyDat CtyDat::Parse(std::string_view bytes) {
  CtyDat db;
  LineReader lines(bytes);
  std::string_view line;
  while (lines.Next(line)) {
    if (TrimView(line).empty()) continue;
    // The entity's header line: eight fields, each ended by ':'.
    std::string_view fields[8];
    std::string_view rest = line;
    for (auto& field : fields) {
      const size_t colon = rest.find(':');
      if (colon == std::string_view::npos) Fail(lines.Number(), "an entity line needs eight fields ended by ':'");
      field = TrimView(rest.substr(0, colon));
      rest = rest.substr(colon + 1);
    }
    CtyEntity entity;
    entity.Name = Text(fields[0]);
    if (!ParseInt(fields[1], entity.CqZone) || !ParseInt(fields[2], entity.ItuZone))
      Fail(lines.Number(), "the CQ and ITU zones must be numbers");
    entity.Continent = Text(fields[3]);
    std::string_view primary = fields[7];
    if (primary.starts_with('*')) primary.remove_prefix(1);
    if (primary.empty() || entity.Continent.size() != 2) Fail(lines.Number(), "no primary prefix or continent");
    entity.DxccPrefix = Text(primary);
    const auto index = static_cast<std::uint32_t>(db.entities_.size());
    const Entry base{index, entity.CqZone, {entity.Continent[0], entity.Continent[1]}};
    db.entities_.push_back(std::move(entity));

    // Its prefixes and exact callsigns, up to ';'.
    bool ended = false;
    while (!ended) {
      if (!lines.Next(line)) Fail(lines.Number(), "the list of " + db.entities_.back().Name + " has no ';'");
      const size_t semi = line.find(';');
      if (semi != std::string_view::npos) {
        ended = true;
        line = line.substr(0, semi);
      }
      while (!line.empty()) {
        const size_t comma = line.find(',');
        std::string_view token = TrimView(line.substr(0, comma));
        line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
        if (token.empty()) continue;
        const bool exact = token.starts_with('=');
        if (exact) token.remove_prefix(1);
        const size_t mods = token.find_first_of("([<{~");
        const std::string_view key = token.substr(0, mods);
        if (key.empty()) Fail(lines.Number(), "an empty prefix");
        Entry e = base;
        for (std::string_view m = mods == std::string_view::npos ? std::string_view{} : token.substr(mods);
             !m.empty();) {
          const char open = m[0];
          const char close = open == '('   ? ')'
                             : open == '[' ? ']'
                             : open == '<' ? '>'
                             : open == '{' ? '}'
                             : open == '~' ? '~'
                                           : 0;
          const size_t end = close == 0 ? std::string_view::npos : m.find(close, 1);
          if (end == std::string_view::npos) Fail(lines.Number(), "a broken override in " + Text(token));
          const std::string_view inner = m.substr(1, end - 1);
          if (open == '(' && !ParseInt(inner, e.cqZone))
            Fail(lines.Number(), "a CQ zone that is no number in " + Text(token));
          if (open == '{') {
            if (inner.size() != 2) Fail(lines.Number(), "a continent that is not two letters in " + Text(token));
            e.continent[0] = inner[0];
            e.continent[1] = inner[1];
          }
          m.remove_prefix(end + 1);
        }
        Table& table = exact ? db.exact_ : db.prefixes_;
        table.Insert(key, e);  // the first entity that lists it keeps it
        if (!exact) {
          db.longestPrefix_ = std::max(db.longestPrefix_, key.size());
          if (db.prefixLengths_.size() <= key.size()) db.prefixLengths_.resize(key.size() + 1);
          db.prefixLengths_[key.size()] = true;
        }
      }
    }
  }
  if (db.entities_.empty()) throw CtyError("cty.dat holds no entity");
  return db;
}

CtyCountry CtyDat::Country(const Entry& e) const {
  const CtyEntity& entity = entities_[e.entity];
  return {entity.DxccPrefix, std::string_view(e.continent, 2), e.cqZone, &entity, false};
}

const CtyDat::Entry* CtyDat::LongestPrefix(std::string_view call) const {
  for (size_t len = std::min(call.size(), longestPrefix_); len > 0; --len) {
    if (!prefixLengths_[len]) continue;
    if (const Entry* e = prefixes_.Find(call.substr(0, len))) return e;
  }
  return nullptr;
}

bool CtyDat::NamesPlace(std::string_view part) const {
  size_t end = part.size();
  while (end > 0 && part[end - 1] >= '0' && part[end - 1] <= '9') --end;
  for (size_t len = std::min(part.size(), longestPrefix_); len >= end && len > 0; --len)
    if (prefixLengths_[len] && prefixes_.Find(part.substr(0, len)) != nullptr) return true;
  return false;
}

CtyCountry CtyDat::Lookup(std::string_view call) const {
  if (const Entry* e = exact_.Find(call)) return Country(*e);
  const StrippedCall stripped = StripOperatingSuffix(call);
  if (stripped.NoCountry) return {{}, {}, 0, nullptr, true};
  std::string_view target = stripped.Call;
  Text moved;  // K1ABC/4 as K4ABC
  if (const size_t slash = target.find('/'); slash != std::string_view::npos) {
    const std::string_view before = target.substr(0, slash);
    const std::string_view after = target.substr(slash + 1);
    const size_t areaDigit = before.find_last_of("0123456789");
    if (after.size() == 1 && after[0] >= '0' && after[0] <= '9' && areaDigit != std::string_view::npos) {
      moved = Text(before);
      moved[areaDigit] = after[0];
      target = moved;
    } else if (before.empty() || after.empty()) {
      target = before.empty() ? after : before;
    } else if (after.size() < before.size()) {
      // A part after the call that names no place (UT0ZZ/XYZ) leaves the home call.
      target = NamesPlace(after) ? after : before;
    } else {
      target = before;
    }
  }
  if (const Entry* e = LongestPrefix(target)) return Country(*e);
  return {};
}

}  // namespace vdx::logs
