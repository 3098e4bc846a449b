// The cty.dat parser on any bytes, then lookups of callsigns the file names and of a few others.
// A file it cannot read raises CtyError and nothing else; a country found is one of the file's
// entities, with that entity's prefix.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "logs/callsign.h"
#include "logs/cty_dat.h"

using namespace vdx;

namespace {

void CheckLookup(const logs::CtyDat& cty, std::string_view call) {
  const logs::CtyCountry c = cty.Lookup(call);
  const auto& all = cty.Entities();
  if (c.Entity == nullptr) {
    FUZZ_CHECK(c.DxccPrefix.empty() && c.Continent.empty() && c.CqZone == 0, "'%.*s': a country without an entity",
               static_cast<int>(call.size()), call.data());
    return;
  }
  FUZZ_CHECK(!c.NoCountry, "'%.*s': an entity for a station in no country", static_cast<int>(call.size()), call.data());
  FUZZ_CHECK(!all.empty() && c.Entity >= all.data() && c.Entity < all.data() + all.size(),
             "'%.*s': an entity that is not the file's", static_cast<int>(call.size()), call.data());
  FUZZ_CHECK(c.DxccPrefix == c.Entity->DxccPrefix, "'%.*s': prefix '%.*s' of entity '%s'",
             static_cast<int>(call.size()), call.data(), static_cast<int>(c.DxccPrefix.size()), c.DxccPrefix.data(),
             c.Entity->DxccPrefix.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<logs::CtyDat> cty;
  try {
    cty.emplace(logs::CtyDat::Parse(bytes));
  } catch (const logs::CtyError&) {
    return 0;
  }
  // Callsigns: the words of the file (up to a few dozen), the entities' prefixes, and some more.
  std::vector<std::string> calls = {"UT0ZZ", "DL1ZZZ", "UT0ZZ/P", "UT0ZZ/MM", "K1ABC/4", "DL/UT0ZZ", "", "/", "0"};
  std::string word;
  for (const char c : bytes) {
    const bool sep = c == ',' || c == ';' || c == ':' || c == '=' || static_cast<unsigned char>(c) <= 32;
    if (!sep) word += c;
    if ((sep || &c == &bytes.back()) && !word.empty()) {
      if (calls.size() < 48) calls.push_back(word);
      word.clear();
    }
  }
  for (const logs::CtyEntity& e : cty->Entities())
    if (calls.size() < 64) calls.push_back(e.DxccPrefix + "1ZZ");
  for (const std::string& call : calls) CheckLookup(*cty, logs::NormaliseCall(call));
  return 0;
}
