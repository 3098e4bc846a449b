#include "check/resubmissions.h"

#include <algorithm>
#include <unordered_map>

#include "base/paths.h"
#include "logs/file_bytes.h"

namespace vdx::check {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Natural order: runs of digits by their value, the rest by bytes, a text before the longer
// texts it begins.
int CompareNatural(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      std::string_view x = a.substr(i, ei - i), y = b.substr(j, ej - j);
      x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
      y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int c = x.compare(y); c != 0) return c;
      i = ei, j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i, ++j;
  }
  return (i < a.size()) - (j < b.size());
}

}  // namespace

bool ReceivedNameBefore(std::string_view a, std::string_view b) {
  const std::filesystem::path pa = Utf8Path(a), pb = Utf8Path(b);
  // The stems first: UT0ZZ before UT0ZZ-2, whatever the extensions.
  if (const int c = CompareNatural(Utf8Text(pa.stem()), Utf8Text(pb.stem())); c != 0) return c < 0;
  if (const int c = CompareNatural(Utf8Text(pa.filename()), Utf8Text(pb.filename())); c != 0) return c < 0;
  return a < b;
}

std::vector<Resubmission> SettleResubmissions(ContestLogs& logs, bool orderList,
                                              const std::function<Receipt(const CheckLog&)>& receipt) {
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byCall;
  std::vector<std::uint32_t> calls;  // with several logs, in the order their first log was added
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i) {
    std::vector<std::uint32_t>& group = byCall[logs.Logs[i].CallId];
    group.push_back(i);
    if (group.size() == 2) calls.push_back(logs.Logs[i].CallId);
  }
  std::vector<Resubmission> out;
  for (const std::uint32_t call : calls) {
    const std::vector<std::uint32_t>& group = byCall[call];
    std::vector<Receipt> receipts;
    for (const std::uint32_t l : group) receipts.push_back(receipt(logs.Logs[l]));
    Resubmission r;
    if (orderList)
      for (size_t k = 0; k < group.size(); ++k)
        if (!receipts[k].Listed) r.Unlisted.push_back(group[k]);
    r.How = orderList && r.Unlisted.empty() ? ReceivedBy::OrderList : ReceivedBy::Modification;
    auto before = [&](size_t x, size_t y) {
      if (r.How == ReceivedBy::OrderList) return *receipts[x].Listed < *receipts[y].Listed;
      if (receipts[x].Modified != receipts[y].Modified) return receipts[x].Modified < receipts[y].Modified;
      return ReceivedNameBefore(logs.Logs[group[x]].File, logs.Logs[group[y]].File);
    };
    size_t last = 0;
    for (size_t k = 1; k < group.size(); ++k)
      if (before(last, k)) last = k;
    r.InForce = group[last];
    for (const std::uint32_t l : group)
      if (l != r.InForce) r.Superseded.push_back(l);
    logs.PutInForce(r.InForce, r.How);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace vdx::check
