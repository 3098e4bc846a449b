#include "robot_app.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/stringlist.h"
#include "check/contest_logs.h"
#include "base/escape.h"
#include "check/file_names.h"
#include "claimed_score.h"
#include "domfile/dom_list.h"
#include "free_memory.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"
#include "robot/digest.h"
#include "robot/moments.h"
#include "robot/publish.h"
#include "robot/qso_diff.h"
#include "static_files.h"

namespace vdx::robot {
namespace {

namespace fs = std::filesystem;
using vdx::HtmlText;
using vdx::JsonString;

constexpr std::int64_t kSessionSeconds = 12 * 3600;
constexpr const char* kSessionCookie = "robot_session";
constexpr const char* kLoginCookie = "robot_login";
// Logins a minute per address when submissions are not limited.
constexpr int kLoginsPerMinute = 20;
// The bytes of the logs a page's work held from which the memory freed is given back (Response::Large).
constexpr std::size_t kLargeWork = 1024 * 1024;

Response Html(int status, const std::string& title, const std::string& body) {
  Response r;
  r.Status = status;
  r.Body =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
      HtmlText(title) +
      " - Vondrel DX Contest log robot</title><link rel=\"stylesheet\" href=\"/static/robot.css\">"
      "<script src=\"/static/robot.js\" defer></script></head><body><header><nav>"
      "<a href=\"/\">Upload a log</a> <a href=\"/received\">Logs received</a> <a href=\"/results/\">Results</a>"
      "</nav></header><main><h1>" +
      HtmlText(title) + "</h1>\n" + body + "</main></body></html>\n";
  return r;
}

Response Json(int status, std::string body) {
  Response r;
  r.Status = status;
  r.ContentType = "application/json";
  r.Body = std::move(body) + "\n";
  return r;
}

Response Plain(int status, std::string body, std::string type = "text/plain; charset=utf-8") {
  Response r;
  r.Status = status;
  r.ContentType = std::move(type);
  r.Body = std::move(body);
  return r;
}

Response Redirect(const std::string& to) {
  Response r;
  r.Status = 303;
  r.Headers.push_back({"Location", to});
  r.Body = "<!DOCTYPE html><a href=\"" + HtmlText(to) + "\">" + HtmlText(to) + "</a>\n";
  return r;
}

// An error page or object of one line.
Response Problem(const Request& req, int status, const std::string& text) {
  if (req.WantsJson()) return Json(status, "{\"status\": \"error\", \"error\": " + JsonString(text) + "}");
  return Html(status, "Not possible", "<p class=\"problem\">" + HtmlText(text) + "</p>");
}

std::string N(long long n) { return std::to_string(n); }

std::string MessagesJson(const std::vector<Message>& ms) {
  std::string out = "[";
  for (const Message& m : ms) {
    if (out.size() > 1) out += ", ";
    out +=
        "{\"line\": " + N(m.Line) + ", \"text\": " + JsonString(m.What) + ", \"source\": " + JsonString(m.Source) + "}";
  }
  return out + "]";
}

std::string MessagesHtml(const std::vector<Message>& ms, const char* kind) {
  if (ms.empty()) return {};
  std::string out = std::string("<ul class=\"") + kind + "\">";
  for (const Message& m : ms) {
    out += "<li>";
    if (m.Line > 0) out += "<span class=\"line\">line " + N(m.Line) + "</span> ";
    out += HtmlText(m.What);
    if (!m.Source.empty()) out += "<pre>" + HtmlText(m.Source) + "</pre>";
    out += "</li>";
  }
  return out + "</ul>\n";
}

std::string Option(std::string_view value, std::string_view shown = {}) {
  return "<option value=\"" + HtmlText(value) + "\">" + HtmlText(shown.empty() ? value : shown) + "</option>";
}

std::string Select(const char* name, const char* label, std::initializer_list<std::string_view> values) {
  std::string out = std::string("<label>") + label + " <select name=\"" + name + "\">";
  for (const std::string_view v : values) out += Option(v);
  return out + "</select></label>\n";
}

std::string EntryJson(const Submission& s) {
  return "{\"call\": " + JsonString(s.Call) + ", \"category\": " + JsonString(s.Category) + ", \"qsos\": " + N(s.Qsos) +
         ", \"claimed_score\": " + N(s.ClaimedScore) + ", \"received\": " + JsonString(MomentText(s.Received)) +
         ", \"checklog\": " + (s.Checklog ? "true" : "false") + ", \"late\": " + (s.Late ? "true" : "false") +
         ", \"mark\": " + JsonString(s.Mark) + "}";
}

std::string Hidden(const char* name, const std::string& value) {
  return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + HtmlText(value) + "\">";
}

// The content type of a results file by its extension; empty for a file not served.
std::string ResultType(const fs::path& p) {
  const std::string e = p.extension().string();
  if (e == ".html") return "text/html; charset=utf-8";
  if (e == ".csv") return "text/csv; charset=utf-8";
  if (e == ".json") return "application/json";
  if (e == ".txt") return "text/plain; charset=utf-8";
  return {};
}

// The check's pages carry their script and style inline: the policy lets those very scripts run
// (by their hashes) and no other.
std::string PolicyForInlineScripts(const std::string& html) {
  std::string hashes;
  for (size_t at = html.find("<script>"); at != std::string::npos; at = html.find("<script>", at + 1)) {
    const size_t from = at + 8, to = html.find("</script>", from);
    if (to == std::string::npos) break;
    hashes += " 'sha256-" + Sha256Base64(std::string_view(html).substr(from, to - from)) + "'";
  }
  return "default-src 'none'; script-src" + (hashes.empty() ? std::string(" 'none'") : hashes) +
         "; style-src 'unsafe-inline'; img-src 'self' data:; base-uri 'none'; form-action 'none'; "
         "frame-ancestors 'none'";
}

bool SafeSegment(std::string_view s) {
  return !s.empty() && s != "." && s != ".." &&
         s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%_.-") ==
             std::string_view::npos;
}

}  // namespace

bool Request::WantsJson() const {
  return Accept.find("application/json") != std::string::npos || Path.ends_with(".json");
}

std::string Request::CookieValue(const std::string& name) const {
  size_t at = 0;
  while (at < Cookie.size()) {
    const size_t end = std::min(Cookie.find(';', at), Cookie.size());
    const std::string_view part = TrimView(std::string_view(Cookie).substr(at, end - at));
    if (part.size() > name.size() && part.starts_with(name) && part[name.size()] == '=')
      return std::string(part.substr(name.size() + 1));
    at = end + 1;
  }
  return {};
}

std::unordered_set<Text> LoadOblastCodes(const std::string& path) {
  std::string why;
  const std::optional<std::string> bytes = logs::ReadFileBytes(path, &why);
  if (!bytes) throw std::runtime_error(path + ": " + why);
  TStringList lines;
  SplitDomLines(*bytes, lines);
  std::unordered_set<Text> codes;
  for (int i = 0; i < lines.Count(); ++i) {
    Text code;
    if (DomLineOblastCode(lines[i], code)) codes.insert(UpperAscii(code));
  }
  return codes;
}

Robot::Robot(RobotOptions options, std::unique_ptr<Store> store, logs::CtyDat cty,
             std::optional<std::unordered_set<Text>> oblastCodes)
    : options_(std::move(options)),
      store_(std::move(store)),
      cty_(std::move(cty)),
      oblastCodes_(std::move(oblastCodes)),
      attempts_(options_.SubmissionsPerMinute),
      logins_(options_.SubmissionsPerMinute > 0 ? options_.SubmissionsPerMinute : kLoginsPerMinute) {}

bool Robot::AllowAttempt(const std::string& address) { return attempts_.Allow(address, NowSeconds()); }

Response Robot::Handle(const Request& r) {
  try {
    const std::string& p = r.Path;
    const bool get = r.Method == "GET" || r.Method == "HEAD", post = r.Method == "POST";
    if (get && p == "/") return UploadPage(r);
    if (post && p == "/submit") return Submit(r, false);
    if (get && (p == "/received" || p == "/received.json")) return Received(r);
    if (get && p == "/health") return Health(r);
    if (get && p.starts_with("/static/")) {
      const StaticFile* f = FindStaticFile(p.substr(8));
      if (f == nullptr) return Problem(r, 404, "no such page");
      Response out = Plain(200, std::string(f->Body), std::string(f->Type));
      out.Headers.push_back({"Cache-Control", "max-age=3600"});
      return out;
    }
    if (p.starts_with("/entry/")) {
      const std::string rest = p.substr(7);
      const size_t slash = rest.find('/');
      return Entry(r, rest.substr(0, slash), slash == std::string::npos ? "" : rest.substr(slash));
    }
    if (get && (p == "/results" || p.starts_with("/results/"))) return Results(r, p.size() > 9 ? p.substr(9) : "");
    if (p == "/admin" || p.starts_with("/admin/")) return Admin(r, p.substr(6));
    if (!get && !post) return Problem(r, 405, "method not allowed");
    return Problem(r, 404, "no such page");
  } catch (const std::exception& e) {
    return Problem(r, 500, std::string("the robot failed: ") + e.what());
  }
}

Response Robot::UploadPage(const Request& r) {
  const std::string period = MomentText(options_.PeriodStart) + " to " + MomentText(options_.PeriodEnd);
  const bool late = NowSeconds() > options_.Deadline;
  if (r.WantsJson())
    return Json(200, "{\"contest\": \"VONDREL-DX\", \"period\": [" + JsonString(MomentText(options_.PeriodStart)) +
                         ", " + JsonString(MomentText(options_.PeriodEnd)) +
                         "], \"deadline\": " + JsonString(MomentText(options_.Deadline)) +
                         ", \"after_deadline\": " + (late ? "true" : "false") +
                         ", \"max_upload\": " + N(static_cast<long long>(options_.MaxUpload)) + "}");
  std::string body = "<p>Vondrel DX Contest, " + HtmlText(period) + ". Logs are due by " +
                     HtmlText(MomentText(options_.Deadline)) + ".</p>\n";
  if (late) body += "<p class=\"problem\">The deadline has passed: a log sent now is taken as a checklog only.</p>\n";
  body +=
      "<form method=\"post\" action=\"/submit\" enctype=\"multipart/form-data\" id=\"upload\">\n"
      "<label>Log file (Cabrillo or ADIF) <input type=\"file\" name=\"log\" id=\"log\"></label>\n"
      "<label>or paste the log <textarea name=\"text\" rows=\"10\" cols=\"80\" id=\"text\"></textarea></label>\n"
      "<label>Email <input type=\"email\" name=\"email\" id=\"email\" maxlength=\"254\"></label>\n"
      "<fieldset id=\"adif\"><legend>For an ADIF log (no Cabrillo header)</legend>\n"
      "<label>Callsign <input type=\"text\" name=\"call\" id=\"call\" maxlength=\"20\"></label>\n" +
      Select("category-operator", "Operator", {"SINGLE-OP", "MULTI-OP", "CHECKLOG"}) +
      Select("category-band", "Band", {"ALL", "160M", "80M", "40M", "20M", "15M", "10M"}) +
      Select("category-mode", "Mode", {"MIXED", "CW", "SSB", "RTTY", "DIGI", "FM"}) +
      Select("category-power", "Power", {"HIGH", "LOW", "QRP"}) +
      "</fieldset>\n<button type=\"submit\" id=\"send\">Send the log</button>\n</form>\n"
      "<p>The log is checked at once; the receipt names every problem with its line. Up to " +
      N(static_cast<long long>(options_.MaxUpload / 1024)) + " KB.</p>\n";
  return Html(200, "Upload a log", body);
}

Response Robot::Submit(const Request& r, bool organiser) {
  Upload u;
  u.Bytes = r.Field("log");
  if (TrimControl(u.Bytes).empty()) u.Bytes = r.Field("text");
  u.Email = TrimControl(r.Field("email"));
  u.Call = TrimControl(r.Field("call"));
  for (const auto& [name, value] : r.Fields)
    if (name.starts_with("category-")) u.Category.push_back({UpperAscii(name), value});
  ContestWindow window;
  window.PeriodStart = options_.PeriodStart;
  window.PeriodEnd = options_.PeriodEnd;
  window.Deadline = options_.Deadline;
  ValidationContext context;
  const std::int64_t now = NowSeconds();
  context.Now = now;
  context.Score = [this](const logs::LogRead& read) { return ClaimedScore(read, cty_); };
  context.InForce = [this](const vdx::Text& call) -> std::optional<EntryInForce> {
    const std::optional<Submission> s = store_->InForceOf(call, false);
    if (!s) return std::nullopt;
    return EntryInForce{s->Checklog || s->Mark == "checklog", s->Category};
  };
  context.OblastCodes = oblastCodes_ ? &*oblastCodes_ : nullptr;
  Verdict v = Validate(u, window, context);
  const std::string sha = Sha256Hex(u.Bytes);
  if (TrimControl(u.Bytes).empty()) v.Errors = {{0, "no log: choose a file or paste the log", {}}};
  if (!v.Accepted()) {
    store_->AppendRefusal(now, r.Address, sha, v.Errors.front().What);
    if (r.WantsJson())
      return Json(422, "{\"status\": \"refused\", \"errors\": " + MessagesJson(v.Errors) +
                           ", \"warnings\": " + MessagesJson(v.Warnings) + "}");
    return Html(
        422, "Log refused",
        "<p class=\"status refused\">Refused: the log was not taken. Fix what is listed and send it again.</p>\n"
        "<h2>Errors</h2>\n" +
            MessagesHtml(v.Errors, "errors") +
            (v.Warnings.empty() ? "" : "<h2>Warnings</h2>\n" + MessagesHtml(v.Warnings, "warnings")) +
            "<p><a href=\"/\">Back to the upload</a></p>\n");
  }
  if (organiser && !v.Checklog) {
    v.Checklog = true;
    v.Category = "CHECKLOG";
    v.Warnings.push_back({0, "accepted by the organisers as a checklog", {}});
  }
  const Text token = NewSecret();
  Submission s;
  s.Received = now;
  s.Address = r.Address;
  s.Email = v.Email;
  s.Call = v.Call;
  s.Category = v.Category;
  s.Format = Text(logs::LogFormatName(v.Format));
  s.Checklog = v.Checklog;
  s.Late = v.Late;
  s.Qsos = v.Qsos;
  s.ClaimedScore = v.ClaimedScore;
  s.Sha256 = sha;
  s.TokenHash = TokenHash(token);
  s.Warnings = MessagesJson(v.Warnings);
  s.Bytes = std::move(u.Bytes);
  s.Cabrillo = v.Cabrillo;
  store_->Append(s);  // committed: only now is there a receipt
  const std::string link = "/entry/" + token;
  if (r.WantsJson())
    return Json(200, "{\"status\": \"accepted\", \"call\": " + JsonString(s.Call) +
                         ", \"category\": " + JsonString(s.Category) +
                         ", \"checklog\": " + (s.Checklog ? "true" : "false") + ", \"qsos\": " + N(s.Qsos) +
                         ", \"claimed_score\": " + N(s.ClaimedScore) + ", \"sha256\": " + JsonString(s.Sha256) +
                         ", \"received\": " + JsonString(MomentText(s.Received)) + ", \"link\": " + JsonString(link) +
                         ", \"warnings\": " + s.Warnings +
                         (v.Cabrillo.empty() ? "" : ", \"cabrillo\": " + JsonString(v.Cabrillo)) + "}");
  std::string body =
      "<p class=\"status accepted\" id=\"status\">Accepted</p>\n<table class=\"receipt\">"
      "<tr><th>Callsign</th><td id=\"call\">" +
      HtmlText(s.Call) + "</td></tr><tr><th>Category</th><td id=\"category\">" + HtmlText(s.Category) +
      "</td></tr><tr><th>QSOs</th><td id=\"qsos\">" + N(s.Qsos) +
      "</td></tr><tr><th>Claimed score</th><td id=\"claimed_score\">" + N(s.ClaimedScore) +
      "</td></tr><tr><th>SHA-256</th><td id=\"sha256\"><code>" + HtmlText(s.Sha256) +
      "</code></td></tr><tr><th>Received</th><td id=\"received\">" + HtmlText(MomentText(s.Received)) +
      "</td></tr><tr><th>Your page</th><td><a id=\"link\" href=\"" + HtmlText(link) + "\">" + HtmlText(link) +
      "</a></td></tr></table>\n<p>Keep the link: it is the only key to your entry's page (its history, the "
      "withdrawal, the check's report once published).</p>\n";
  if (!v.Warnings.empty()) body += "<h2>Warnings</h2>\n" + MessagesHtml(v.Warnings, "warnings");
  if (!v.Cabrillo.empty())
    body += "<h2>Your ADIF log as Cabrillo</h2>\n<p>This is the log that counts.</p><pre id=\"cabrillo\">" +
            HtmlText(v.Cabrillo) + "</pre>\n";
  return Html(200, "Log received", body);
}

Response Robot::Received(const Request& r) {
  std::vector<Submission> entries = store_->InForce(false);
  const auto sortIt = r.Query.find("sort");
  const std::string sort = sortIt == r.Query.end() ? "received" : sortIt->second;
  const auto orderIt = r.Query.find("order");
  const bool ascending = orderIt != r.Query.end() ? orderIt->second == "asc" : (sort == "call" || sort == "category");
  auto key = [&](const Submission& a, const Submission& b) {
    if (sort == "call") return a.Call < b.Call;
    if (sort == "category") return std::tie(a.Category, a.Call) < std::tie(b.Category, b.Call);
    if (sort == "qsos") return std::tie(a.Qsos, a.Id) < std::tie(b.Qsos, b.Id);
    if (sort == "score") return std::tie(a.ClaimedScore, a.Id) < std::tie(b.ClaimedScore, b.Id);
    return std::tie(a.Received, a.Id) < std::tie(b.Received, b.Id);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Submission& a, const Submission& b) { return ascending ? key(a, b) : key(b, a); });
  if (r.WantsJson()) {
    std::string out = "{\"count\": " + N(static_cast<long long>(entries.size())) + ", \"entries\": [";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + EntryJson(entries[i]);
    return Json(200, out + "]}");
  }
  auto head = [&](const char* name, const char* label) {
    const bool current = sort == name;
    const std::string order = current && !ascending ? "asc" : current ? "desc" : "";
    return std::string("<th><a href=\"/received?sort=") + name + (order.empty() ? "" : "&amp;order=" + order) + "\">" +
           label + (current ? (ascending ? " &#9650;" : " &#9660;") : "") + "</a></th>";
  };
  std::string body = "<p>" + N(static_cast<long long>(entries.size())) +
                     " logs received, the latest per callsign.</p>\n<table id=\"received\"><thead><tr>" +
                     head("call", "Callsign") + head("category", "Category") + head("qsos", "QSOs") +
                     head("score", "Claimed score") + head("received", "Received") + "</tr></thead><tbody>\n";
  for (const Submission& s : entries)
    body += "<tr><td>" + HtmlText(s.Call) + "</td><td>" + HtmlText(s.Category) +
            (s.Mark.empty() ? "" : " (" + HtmlText(s.Mark) + ")") + "</td><td>" + N(s.Qsos) + "</td><td>" +
            N(s.ClaimedScore) + "</td><td>" + HtmlText(MomentText(s.Received)) + "</td></tr>\n";
  return Html(200, "Logs received", body + "</tbody></table>\n");
}

Response Robot::Entry(const Request& r, const std::string& token, const std::string& rest) {
  if (!IsSecretForm(token)) return Problem(r, 404, "no such entry");
  const std::optional<Submission> mine = store_->ByTokenHash(TokenHash(token));
  if (!mine) return Problem(r, 404, "no such entry");
  const Text call = mine->Call;
  const std::optional<Submission> inForce = store_->InForceOf(call, true);
  const std::string self = "/entry/" + token;
  if (rest == "/log" && (r.Method == "GET" || r.Method == "HEAD")) {
    if (!inForce) return Problem(r, 404, "no log of " + call + " in force (withdrawn)");
    Response out = Plain(200, inForce->Bytes, "text/plain");
    out.Headers.push_back({"Content-Disposition", "attachment; filename=\"" + check::SafeFileName(call) +
                                                      (inForce->Format == "adif" ? ".adi\"" : ".log\"")});
    return out;
  }
  if (rest == "/withdraw" && r.Method == "POST") {
    if (!inForce) return Problem(r, 409, "nothing to withdraw: no log of " + call + " is in force");
    store_->AddEvent(NowSeconds(), call, "withdraw", inForce->Id, "entrant");
    if (r.WantsJson()) return Json(200, "{\"status\": \"withdrawn\", \"call\": " + JsonString(call) + "}");
    return Redirect(self);
  }
  if (!rest.empty() || (r.Method != "GET" && r.Method != "HEAD")) return Problem(r, 404, "no such page");

  // The diffs of the latest versions only, so that a callsign sent a thousand times costs a
  // page of bounded work: those versions and the one before them, read two at a time, so that
  // the page holds two logs however large each one is.
  constexpr size_t kDiffedVersions = 30;
  const std::vector<Submission> history = store_->History(call, 0);
  std::optional<Text> report;
  if (const std::optional<Publication> pub = store_->LatestPublication()) report = store_->ReportOf(pub->Id, call);
  std::vector<std::vector<QsoChange>> diffs(history.size());
  std::size_t loaded = 0;
  const size_t firstDiffed = history.size() > kDiffedVersions ? history.size() - kDiffedVersions : 1;
  std::string before = firstDiffed < history.size() ? store_->LogTextOf(history[firstDiffed - 1].Id) : std::string();
  loaded += before.size();
  for (size_t i = firstDiffed; i < history.size(); ++i) {
    std::string now = store_->LogTextOf(history[i].Id);
    loaded += now.size();
    diffs[i] = DiffQsoLines(before, now);
    before = std::move(now);
  }
  if (r.WantsJson()) {
    std::string out = "{\"call\": " + JsonString(call) + ", \"in_force\": " + (inForce ? EntryJson(*inForce) : "null") +
                      ", \"history\": [";
    for (size_t i = 0; i < history.size(); ++i) {
      const Submission& h = history[i];
      out += std::string(i ? ", " : "") + "{\"received\": " + JsonString(MomentText(h.Received)) +
             ", \"sha256\": " + JsonString(h.Sha256) + ", \"category\": " + JsonString(h.Category) +
             ", \"qsos\": " + N(h.Qsos) + ", \"claimed_score\": " + N(h.ClaimedScore) +
             ", \"withdrawn\": " + (h.Withdrawn ? "true" : "false") +
             ", \"yours\": " + (h.Id == mine->Id ? "true" : "false") + ", \"changes\": [";
      for (size_t k = 0; k < diffs[i].size(); ++k) {
        const QsoChange& c = diffs[i][k];
        out += std::string(k ? ", " : "") + "{\"kind\": \"" + QsoChangeName(c.What) +
               "\", \"old_line\": " + N(c.OldLine) + ", \"new_line\": " + N(c.NewLine) +
               ", \"old\": " + JsonString(c.Old) + ", \"new\": " + JsonString(c.New) + "}";
      }
      out += "]}";
    }
    out += "], \"report\": " + (report ? JsonString(*report) : std::string("null")) + "}";
    Response page = Json(200, out);
    page.Large = loaded >= kLargeWork;
    return page;
  }
  std::string body;
  if (inForce) {
    body += "<p id=\"in-force\">In force: the log received " + HtmlText(MomentText(inForce->Received)) + ", " +
            HtmlText(inForce->Category) + ", " + N(inForce->Qsos) + " QSOs, claimed score " + N(inForce->ClaimedScore) +
            (inForce->Mark.empty() ? "" : ", marked " + HtmlText(inForce->Mark)) + ". <a href=\"" + HtmlText(self) +
            "/log\">The log as received</a></p>\n"
            "<form method=\"post\" action=\"" +
            HtmlText(self) +
            "/withdraw\" enctype=\"multipart/form-data\"><button type=\"submit\" id=\"withdraw\">Withdraw this "
            "log</button></form>\n";
  } else {
    body += "<p id=\"in-force\">No log of " + HtmlText(call) + " is in force: it was withdrawn.</p>\n";
  }
  if (report) {
    body += "<h2>The check's report</h2>\n<pre id=\"report\">" + HtmlText(*report) +
            "</pre>\n<p><a href=\"/results/logs/" + HtmlText(check::UrlSegment(check::SafeFileName(call))) +
            ".html\">The log's page in the results</a></p>\n";
  }
  body += "<h2>History</h2>\n<ol id=\"history\">";
  for (size_t i = 0; i < history.size(); ++i) {
    const Submission& h = history[i];
    body += "<li>" + HtmlText(MomentText(h.Received)) + ": " + HtmlText(h.Category) + ", " + N(h.Qsos) +
            " QSOs, claimed score " + N(h.ClaimedScore) + ", SHA-256 <code>" + HtmlText(h.Sha256.substr(0, 16)) +
            "</code>" + (h.Withdrawn ? " (withdrawn)" : "") + (h.Id == mine->Id ? " (this link's upload)" : "");
    if (i > 0) {
      if (diffs[i].empty()) body += "<p>No QSO line differs from the version before.</p>";
      else body += "<table class=\"diff\"><tr><th>Change</th><th>Line before</th><th>Line now</th></tr>";
      for (const QsoChange& c : diffs[i])
        body += std::string("<tr class=\"") + QsoChangeName(c.What) + "\"><td>" + QsoChangeName(c.What) + "</td><td>" +
                (c.OldLine ? N(c.OldLine) + ": " + HtmlText(c.Old) : "") + "</td><td>" +
                (c.NewLine ? N(c.NewLine) + ": " + HtmlText(c.New) : "") + "</td></tr>";
      if (!diffs[i].empty()) body += "</table>";
    }
    body += "</li>\n";
  }
  body += "</ol>\n";
  Response out = Html(200, "Entry of " + call, body);
  out.Large = loaded >= kLargeWork;
  return out;
}

Response Robot::Health(const Request& r) {
  const StoreCounts c = store_->Counts();
  if (r.WantsJson())
    return Json(200, "{\"status\": \"ok\", \"submissions\": " + N(c.Submissions) + ", \"entries\": " + N(c.Entries) +
                         ", \"refused\": " + N(c.Refused) + "}");
  return Plain(200,
               "ok submissions=" + N(c.Submissions) + " entries=" + N(c.Entries) + " refused=" + N(c.Refused) + "\n");
}

Response Robot::Results(const Request& r, const std::string& rest) {
  const std::optional<Publication> pub = store_->LatestPublication();
  if (!pub) return Problem(r, 404, "no results published yet");
  std::string path = rest.empty() ? "index.html" : rest;
  fs::path file = options_.Data / "results" / pub->Folder;
  size_t from = 0, depth = 0;
  while (from <= path.size()) {
    const size_t end = std::min(path.find('/', from), path.size());
    const std::string segment = path.substr(from, end - from);
    if (!SafeSegment(segment) || ++depth > 2) return Problem(r, 404, "no such page");
    file /= segment;
    from = end + 1;
  }
  const std::string type = ResultType(file);
  std::error_code ec;
  if (type.empty() || !fs::is_regular_file(file, ec)) return Problem(r, 404, "no such page");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Response out = Plain(200, bytes.str(), type);
  if (type.starts_with("text/html")) out.Policy = PolicyForInlineScripts(out.Body);
  return out;
}

Response Robot::Publish() {
  std::lock_guard lock(publishing_);
  const std::vector<Submission> entries = store_->InForce(true);
  if (entries.empty()) return Json(409, "{\"status\": \"error\", \"error\": \"no log in force to check\"}");
  const fs::path results = options_.Data / "results";
  fs::create_directories(results);
  // A folder of the robot's own naming: a number and random digits, never a text from a user.
  const std::optional<Publication> before = store_->LatestPublication();
  const Text name = N(before ? before->Id + 1 : 1) + "-" + NewSecret().substr(0, 12);
  const fs::path folder = results / name;
  fs::create_directory(folder);
  PublishOptions o;
  o.PeriodStart = static_cast<std::int32_t>(options_.PeriodStart / 60);
  o.PeriodEnd = static_cast<std::int32_t>(options_.PeriodEnd / 60);
  const Published p = PublishResults(entries, cty_, o, folder);
  store_->AddPublication(NowSeconds(), name, p.Reports);
  Response out;
  out.Body = "{\"status\": \"published\", \"logs\": " + N(p.Logs) + ", \"qso_lines\": " + N(p.Lines) +
             ", \"results\": \"/results/\"}\n";
  out.ContentType = "application/json";
  return out;
}

std::optional<std::string> Robot::SessionCsrf(const Request& r) {
  const std::string id = r.CookieValue(kSessionCookie);
  if (!IsSecretForm(id)) return std::nullopt;
  return store_->SessionCsrf(TokenHash(id), NowSeconds());
}

Response Robot::Admin(const Request& r, const std::string& rest) {
  const std::optional<Text> hash = store_->Setting("admin_password");
  if (!hash || hash->empty())
    return Problem(r, 503,
                   "the organisers' pages are closed: no password is set (vondrel-robot admin-password --data DIR)");
  const bool post = r.Method == "POST";
  if (rest == "/login" && post) {
    const std::string expected = r.CookieValue(kLoginCookie);
    if (!IsSecretForm(expected) || !SameSecret(expected, r.Field("csrf")))
      return Problem(r, 403, "the login form has expired: open /admin again");
    if (!logins_.Allow(r.Address, NowSeconds())) return Problem(r, 429, "too many attempts: wait a minute");
    if (!PasswordMatches(*hash, r.Field("password"))) return Problem(r, 403, "wrong password");
    const Text id = NewSecret(), csrf = NewSecret();
    store_->AddSession(TokenHash(id), csrf, NowSeconds() + kSessionSeconds);
    Response out = r.WantsJson() ? Json(200, "{\"status\": \"logged in\"}") : Redirect("/admin");
    out.Headers.push_back({"Set-Cookie", std::string(kSessionCookie) + "=" + id +
                                             "; HttpOnly; SameSite=Strict; Path=/; Max-Age=" + N(kSessionSeconds)});
    return out;
  }
  const std::optional<std::string> csrf = SessionCsrf(r);
  if (!csrf) {
    if (post) return Problem(r, 403, "not logged in");
    const Text login = NewSecret();
    Response out =
        r.WantsJson()
            ? Json(200, "{\"status\": \"login\", \"action\": \"/admin/login\", \"csrf\": " + JsonString(login) + "}")
            : Html(200, "Organisers' login",
                   "<form method=\"post\" action=\"/admin/login\" enctype=\"multipart/form-data\">" +
                       Hidden("csrf", login) +
                       "<label>Password <input type=\"password\" name=\"password\" id=\"password\" "
                       "autocomplete=\"current-password\"></label> <button type=\"submit\" id=\"login\">Log "
                       "in</button></form>\n");
    out.Headers.push_back({"Set-Cookie", std::string(kLoginCookie) + "=" + login +
                                             "; HttpOnly; SameSite=Strict; Path=/admin; Max-Age=3600"});
    return out;
  }
  if (post) {
    if (!SameSecret(*csrf, r.Field("csrf"))) return Problem(r, 403, "the form's token does not match the session");
    if (rest == "/logout") {
      store_->EndSession(TokenHash(r.CookieValue(kSessionCookie)));
      Response out = r.WantsJson() ? Json(200, "{\"status\": \"logged out\"}") : Redirect("/admin");
      out.Headers.push_back(
          {"Set-Cookie", std::string(kSessionCookie) + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0"});
      return out;
    }
    if (rest == "/mark") {
      const std::string kind = r.Field("kind"), call = UpperAscii(TrimControl(r.Field("call")));
      if (kind != "checklog" && kind != "disqualified" && kind != "clear") return Problem(r, 400, "no such mark");
      if (!store_->InForceOf(call, false)) return Problem(r, 404, "no entry of " + call + " in force");
      store_->AddEvent(NowSeconds(), call, kind, 0, "organiser");
      if (r.WantsJson())
        return Json(200,
                    "{\"status\": \"marked\", \"call\": " + JsonString(call) + ", \"mark\": " + JsonString(kind) + "}");
      return Redirect("/admin");
    }
    if (rest == "/late") return Submit(r, true);
    if (rest == "/publish") {
      Response published = Publish();
      ReturnFreedMemory();  // the check's copy of every log is freed by now
      return r.WantsJson() || published.Status != 200 ? published : Redirect("/results/");
    }
    return Problem(r, 404, "no such page");
  }
  if (!rest.empty()) return Problem(r, 404, "no such page");
  const std::vector<Submission> entries = store_->InForce(false);
  const std::optional<Publication> pub = store_->LatestPublication();
  if (r.WantsJson()) {
    std::string out = "{\"entries\": [";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + EntryJson(entries[i]);
    out += "], \"published\": " + (pub ? JsonString(MomentText(pub->At)) : std::string("null")) +
           ", \"csrf\": " + JsonString(*csrf) + "}";
    return Json(200, out);
  }
  std::string body = "<form method=\"post\" action=\"/admin/publish\" enctype=\"multipart/form-data\">" +
                     Hidden("csrf", *csrf) + "<button type=\"submit\" id=\"publish\">Check and publish</button> " +
                     (pub ? "last published " + HtmlText(MomentText(pub->At)) + ": <a href=\"/results/\">results</a>"
                          : std::string("nothing published yet")) +
                     "</form>\n<h2>Entries in force</h2>\n<table id=\"entries\"><tr><th>Callsign</th><th>Category</th>"
                     "<th>QSOs</th><th>Claimed</th><th>Received</th><th>Mark</th><th></th></tr>\n";
  for (const Submission& s : entries) {
    body += "<tr><td>" + HtmlText(s.Call) + "</td><td>" + HtmlText(s.Category) + "</td><td>" + N(s.Qsos) + "</td><td>" +
            N(s.ClaimedScore) + "</td><td>" + HtmlText(MomentText(s.Received)) + (s.Late ? " (late)" : "") +
            "</td><td>" + HtmlText(s.Mark) + "</td><td>";
    for (const char* kind : {"checklog", "disqualified", "clear"})
      body += "<form method=\"post\" action=\"/admin/mark\" enctype=\"multipart/form-data\">" + Hidden("csrf", *csrf) +
              Hidden("call", s.Call) + Hidden("kind", kind) + "<button type=\"submit\">" + kind + "</button></form>";
    body += "</td></tr>\n";
  }
  body +=
      "</table>\n<h2>Accept a late log as a checklog</h2>\n"
      "<form method=\"post\" action=\"/admin/late\" enctype=\"multipart/form-data\">" +
      Hidden("csrf", *csrf) +
      "<label>Log file <input type=\"file\" name=\"log\"></label> <label>or the text <textarea name=\"text\" "
      "rows=\"4\" cols=\"60\"></textarea></label> <label>Email <input type=\"email\" name=\"email\"></label> "
      "<label>Callsign (ADIF) <input type=\"text\" name=\"call\"></label> <button type=\"submit\">Accept as a "
      "checklog</button></form>\n<form method=\"post\" action=\"/admin/logout\" enctype=\"multipart/form-data\">" +
      Hidden("csrf", *csrf) + "<button type=\"submit\">Log out</button></form>\n";
  return Html(200, "Organisers", body);
}

}  // namespace vdx::robot
