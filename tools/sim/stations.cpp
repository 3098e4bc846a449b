#include "stations.h"

#include <cctype>
#include <algorithm>
#include <map>

#include "base/lines.h"
#include "logs/cty_dat.h"
#include "scoring/contest_rules.h"

namespace vdx::sim {
namespace {

// How busy an entity is in a contest like this one, by its primary prefix; every other entity
// weighs 0.03.
const std::map<std::string, double, std::less<>> kBusy = {
    {"K", 12},   {"DL", 9},   {"UA", 9},   {"JA", 5},   {"I", 4},    {"SP", 4},   {"OK", 3},   {"F", 3},
    {"G", 3},    {"EA", 3},   {"UA9", 3},  {"OH", 2},   {"SM", 2},   {"PA", 2},   {"HA", 2},   {"YO", 2},
    {"LZ", 2},   {"EU", 2},   {"VE", 2},   {"LY", 1.5}, {"YL", 1.5}, {"ES", 1},   {"LA", 1},   {"OZ", 1},
    {"ON", 1},   {"YU", 1},   {"S5", 1},   {"9A", 1},   {"OM", 1},   {"HB", 1},   {"OE", 1},   {"PY", 1},
    {"LU", 0.7}, {"VK", 0.7}, {"ZL", 0.3}, {"4X", 0.5}, {"SV", 0.7}, {"CT", 0.7}, {"EI", 0.5}, {"ER", 0.5},
    {"4L", 0.3}, {"UN", 0.5}, {"BY", 0.5}, {"HL", 0.4}, {"ZS", 0.3}, {"XE", 0.3}, {"CE", 0.3}, {"UA2", 0.3},
};

bool PlainPrefix(std::string_view p) {
  if (p.empty() || p.size() > 3) return false;
  for (char c : p)
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

CallMaker::CallMaker(std::string_view cty, std::string_view dom, const logs::CtyDat* check) : check_(check) {
  // Entities: a header line "Name: cq: itu: cont: lat: lon: tz: PREFIX:", then its aliases up
  // to ';'. Aliases with overrides or exact calls are left out (an exact call stays taken).
  Entity* current = nullptr;
  LineReader ctyLines(cty);
  for (std::string_view line; ctyLines.Next(line);) {
    if (line.empty()) continue;
    if (line[0] != ' ' && line[0] != '\t') {
      // The primary prefix is the last field before the trailing ':'.
      std::string_view h = line;
      while (!h.empty() && (h.back() == ':' || h.back() == ' ')) h.remove_suffix(1);
      const size_t c = h.rfind(':');
      std::string_view p = c == std::string_view::npos ? h : h.substr(c + 1);
      while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
      if (!p.empty() && p.front() == '*') p.remove_prefix(1);
      entities_.push_back({std::string(p), {}});
      current = &entities_.back();
      continue;
    }
    if (!current) continue;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == ';')) ++i;
      const size_t b = i;
      while (i < line.size() && line[i] != ',' && line[i] != ';') ++i;
      std::string_view tok = line.substr(b, i - b);
      while (!tok.empty() && tok.back() == ' ') tok.remove_suffix(1);
      if (tok.empty()) continue;
      if (tok.front() == '=') {
        size_t e = 1;
        while (e < tok.size() && std::string_view("([{<~").find(tok[e]) == std::string_view::npos) ++e;
        used_.insert(std::string(tok.substr(1, e - 1)));
      } else if (PlainPrefix(tok)) {
        current->Aliases.emplace_back(tok);
      }
    }
  }
  std::erase_if(entities_, [](const Entity& e) { return e.Aliases.empty() || VondrelDx().IsHome(e.Prefix); });
  for (const Entity& e : entities_) {
    const auto it = kBusy.find(e.Prefix);
    weights_.push_back(it == kBusy.end() ? 0.03 : it->second);
  }
  // Domestic list: "EM0=UR09 Ivano-Frankivska".
  LineReader domLines(dom);
  for (std::string_view line; domLines.Next(line);) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || line.size() < eq + 5) continue;
    std::string code(line.substr(eq + 1, 4));
    domestic_.emplace_back(std::string(line.substr(0, eq)), code);
    if (std::find(oblasts_.begin(), oblasts_.end(), code) == oblasts_.end()) oblasts_.push_back(code);
  }
}

std::string CallMaker::Suffix(Rng& rng, int minLetters) {
  const double r = rng.Uniform();
  const int n = std::max(minLetters, r < 0.05 ? 1 : r < 0.4 ? 2 : 3);
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + rng.Below(26));
  return s;
}

std::string CallMaker::Foreign(Rng& rng) {
  for (;;) {
    const Entity& e = entities_[static_cast<size_t>(rng.Weighted(weights_))];
    std::string call = e.Aliases[static_cast<size_t>(rng.Below(static_cast<int>(e.Aliases.size())))];
    if (!std::isdigit(static_cast<unsigned char>(call.back()))) call += static_cast<char>('0' + rng.Below(10));
    call += Suffix(rng, 1);
    if (!Taken(call) && (!check_ || check_->Lookup(call).DxccPrefix == e.Prefix)) {
      used_.insert(call);
      return call;
    }
  }
}

std::string CallMaker::Similar(Rng& rng, const std::string& call) {
  const size_t digit = call.find_last_of("0123456789");
  if (digit == std::string::npos || digit + 1 >= call.size() || call.find('/') != std::string::npos) return {};
  const std::string_view country = check_ ? check_->Lookup(call).DxccPrefix : std::string_view();
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string x = call;
    x[digit + 1 + static_cast<size_t>(rng.Below(static_cast<int>(call.size() - digit - 1)))] =
        static_cast<char>('A' + rng.Below(26));
    if (x != call && !Taken(x) && (!check_ || check_->Lookup(x).DxccPrefix == country)) {
      used_.insert(x);
      return x;
    }
  }
  return {};
}

std::string CallMaker::Domestic(Rng& rng, std::string& oblast) {
  for (;;) {
    const auto& [prefix, code] = domestic_[static_cast<size_t>(rng.Below(static_cast<int>(domestic_.size())))];
    std::string call = prefix + Suffix(rng, 2);
    if (!Taken(call) && (!check_ || VondrelDx().IsHome(check_->Lookup(call).DxccPrefix))) {
      used_.insert(call);
      oblast = code;
      return call;
    }
  }
}

}  // namespace vdx::sim
