#include "robot/qso_diff.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "base/lines.h"
#include "logs/log_format.h"

namespace vdx::robot {
namespace {

struct KeyedLine {
  Text Key, Line;
  int Number = 0;
};

Text Collapsed(std::string_view s) {
  Text out;
  bool blank = false;
  for (const char c : TrimControl(s)) {
    if (IsBlankOrControl(c)) {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += UpperAsciiChar(c);
  }
  return out;
}

std::vector<KeyedLine> QsoLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader r(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
  for (std::string_view l; r.Next(l);) lines.push_back(l);
  std::vector<KeyedLine> out;
  const std::optional<logs::LogRead> read = logs::ReadLog(text, logs::DetectLogFormat(text));
  if (!read) return out;
  for (const logs::FileQso& q : read->Qsos) {
    if (q.Line < 1 || static_cast<size_t>(q.Line) > lines.size()) continue;
    out.push_back({q.Band + '|' + q.Mode + '|' + q.Date + '|' + q.Time + '|' + q.CallSign,
                   Collapsed(lines[static_cast<size_t>(q.Line) - 1]), q.Line});
  }
  return out;
}

}  // namespace

const char* QsoChangeName(QsoChange::Kind k) {
  switch (k) {
    case QsoChange::Added: return "added";
    case QsoChange::Removed: return "removed";
    case QsoChange::Changed: return "changed";
  }
  return "";
}

std::vector<QsoChange> DiffQsoLines(std::string_view before, std::string_view after) {
  const std::vector<KeyedLine> old = QsoLines(before), now = QsoLines(after);
  std::unordered_map<Text, std::deque<size_t>> byKey;
  for (size_t i = 0; i < old.size(); ++i) byKey[old[i].Key].push_back(i);
  std::vector<bool> matched(old.size());
  // Each change with where it goes: the newer line, or for a removed one the newer line of the
  // older QSO before it.
  std::vector<std::pair<std::pair<int, int>, QsoChange>> changes;
  std::vector<int> newLineOf(old.size(), 0);
  for (const KeyedLine& n : now) {
    auto it = byKey.find(n.Key);
    if (it == byKey.end() || it->second.empty()) {
      changes.push_back({{n.Number, 1}, {QsoChange::Added, 0, n.Number, {}, n.Line}});
      continue;
    }
    const size_t o = it->second.front();
    it->second.pop_front();
    matched[o] = true;
    newLineOf[o] = n.Number;
    if (old[o].Line != n.Line)
      changes.push_back({{n.Number, 1}, {QsoChange::Changed, old[o].Number, n.Number, old[o].Line, n.Line}});
  }
  int place = 0;
  for (size_t o = 0; o < old.size(); ++o) {
    if (matched[o]) {
      place = newLineOf[o];
      continue;
    }
    changes.push_back({{place, 2}, {QsoChange::Removed, old[o].Number, 0, old[o].Line, {}}});
  }
  std::stable_sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QsoChange> out;
  out.reserve(changes.size());
  for (auto& c : changes) out.push_back(std::move(c.second));
  return out;
}

}  // namespace vdx::robot
