#include "check/entry_category.h"

#include <algorithm>
#include <utility>

namespace vdx::check {
namespace {

using std::string_view;

constexpr std::pair<string_view, CategoryTag> kTags[] = {
    {"CATEGORY-OPERATOR", CategoryTag::Operator}, {"CATEGORY-BAND", CategoryTag::Band},
    {"CATEGORY-MODE", CategoryTag::Mode},         {"CATEGORY-POWER", CategoryTag::Power},
    {"CATEGORY-ASSISTED", CategoryTag::Assisted}, {"CATEGORY-TRANSMITTER", CategoryTag::Transmitter},
    {"CATEGORY-OVERLAY", CategoryTag::Overlay},
};

struct Word {
  string_view Text;
  CategoryTag Tag;
  string_view Value;  // the tag's value; empty: the word itself
  CategoryTag Tag2 = CategoryTag::Other;
  string_view Value2 = {};  // a second tag's value for Cabrillo 2.0's joined words
};

constexpr Word kWords[] = {
    {"SINGLE-OP", CategoryTag::Operator, {}},
    {"MULTI-OP", CategoryTag::Operator, {}},
    {"CHECKLOG", CategoryTag::Operator, {}},
    {"SINGLE-OP-ASSISTED", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Assisted, "ASSISTED"},
    {"SINGLE-OP-UNASSISTED", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Assisted, "NON-ASSISTED"},
    {"SINGLE-OP-NON-ASSISTED", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Assisted, "NON-ASSISTED"},
    {"SINGLE-OP-QRP", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Power, "QRP"},
    {"SINGLE-OP-LOW", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Power, "LOW"},
    {"SINGLE-OP-HIGH", CategoryTag::Operator, "SINGLE-OP", CategoryTag::Power, "HIGH"},
    {"MULTI-ONE", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "ONE"},
    {"MULTI-SINGLE", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "ONE"},
    {"MULTI-TWO", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "TWO"},
    {"MULTI-LIMITED", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "LIMITED"},
    {"MULTI-MULTI", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "UNLIMITED"},
    {"MULTI-UNLIMITED", CategoryTag::Operator, "MULTI-OP", CategoryTag::Transmitter, "UNLIMITED"},
    {"CW", CategoryTag::Mode, {}},
    {"SSB", CategoryTag::Mode, {}},
    {"PH", CategoryTag::Mode, "SSB"},
    {"RTTY", CategoryTag::Mode, {}},
    {"RY", CategoryTag::Mode, "RTTY"},
    {"DIGI", CategoryTag::Mode, {}},
    {"FM", CategoryTag::Mode, {}},
    {"MIXED", CategoryTag::Mode, {}},
    {"HIGH", CategoryTag::Power, {}},
    {"LOW", CategoryTag::Power, {}},
    {"QRP", CategoryTag::Power, {}},
    {"ASSISTED", CategoryTag::Assisted, {}},
    {"NON-ASSISTED", CategoryTag::Assisted, {}},
    {"ONE", CategoryTag::Transmitter, {}},
    {"TWO", CategoryTag::Transmitter, {}},
    {"LIMITED", CategoryTag::Transmitter, {}},
    {"UNLIMITED", CategoryTag::Transmitter, {}},
    {"SWL", CategoryTag::Transmitter, {}},
    {"CLASSIC", CategoryTag::Overlay, {}},
    {"ROOKIE", CategoryTag::Overlay, {}},
    {"TB-WIRES", CategoryTag::Overlay, {}},
    {"YOUTH", CategoryTag::Overlay, {}},
    {"NOVICE-TECH", CategoryTag::Overlay, {}},
    {"OVER-50", CategoryTag::Overlay, {}},
    {"ALL", CategoryTag::Band, {}},
    {"LIGHT", CategoryTag::Band, {}},
    {"VHF-3-BAND", CategoryTag::Band, {}},
    {"VHF-FM-ONLY", CategoryTag::Band, {}},
};

// Words of tags that do not divide the ranking (CATEGORY-STATION, CATEGORY-TIME): known, so that
// a 2.0 line naming them ranks as the 3.0 header that gives them in their own tags.
constexpr string_view kUnranked[] = {"FIXED",           "MOBILE",     "PORTABLE", "ROVER",    "ROVER-LIMITED",
                                     "ROVER-UNLIMITED", "EXPEDITION", "HQ",       "SCHOOL",   "EXPLORER",
                                     "DISTRIBUTED",     "6-HOURS",    "8-HOURS",  "12-HOURS", "24-HOURS"};

// A band as CATEGORY-BAND names one: 160M, 2M, 70CM, 222, 1.2G, 10G ...
bool IsBandWord(string_view w) {
  size_t digits = 0;
  while (digits < w.size() && ((w[digits] >= '0' && w[digits] <= '9') || (digits > 0 && w[digits] == '.'))) ++digits;
  if (digits == 0) return false;
  const string_view unit = w.substr(digits);
  return unit.empty() || unit == "M" || unit == "CM" || unit == "MM" || unit == "G" || unit == "GHZ";
}

void Put(EntryCategory& c, CategoryTag tag, string_view value) {
  Text& slot = c.Of(tag);
  if (tag == CategoryTag::Other) slot.append(slot.empty() ? "" : " ").append(value);
  else if (slot.empty()) slot = Text(value);
}

// Upper-cased, trimmed, inner runs of blanks made one.
Text Words(string_view s) {
  Text out;
  bool blank = false;
  for (const char c : UpperAscii(TrimControl(s))) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

bool EntryCategory::Empty() const {
  return std::all_of(Values.begin(), Values.end(), [](const Text& v) { return v.empty(); });
}

Text EntryCategory::Name() const {
  if (Checklog()) return "CHECKLOG";
  Text out;
  for (const Text& v : Values)
    if (!v.empty()) out.append(out.empty() ? "" : " ").append(v);
  return out.empty() ? Text("UNKNOWN") : out;
}

EntryCategory CategoryOfWords(string_view words) {
  EntryCategory c;
  const Text all = Words(words);
  for (size_t from = 0; from < all.size();) {
    const size_t end = std::min(all.find(' ', from), all.size());
    const string_view w = string_view(all).substr(from, end - from);
    from = end + 1;
    if (std::find(std::begin(kUnranked), std::end(kUnranked), w) != std::end(kUnranked)) continue;
    const auto known = std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& k) { return k.Text == w; });
    if (known != std::end(kWords)) {
      Put(c, known->Tag, known->Value.empty() ? w : known->Value);
      if (!known->Value2.empty()) Put(c, known->Tag2, known->Value2);
    } else {
      Put(c, IsBandWord(w) ? CategoryTag::Band : CategoryTag::Other, w);
    }
  }
  return c;
}

EntryCategory CategoryOfHeader(const logs::LogRead& read) {
  EntryCategory c;
  for (const auto& [tag, slot] : kTags) c.Of(slot) = Words(read.HeaderValue(tag));
  const string_view old = read.HeaderValue("CATEGORY");
  if (!old.empty()) {
    const EntryCategory o = CategoryOfWords(old);
    for (int t = 0; t < kCategoryTags; ++t)
      if (c.Values[t].empty()) c.Values[t] = o.Values[t];
  }
  return c;
}

bool IsChecklogCategory(string_view category) { return category == "CHECKLOG" || category.starts_with("CHECKLOG "); }

}  // namespace vdx::check
