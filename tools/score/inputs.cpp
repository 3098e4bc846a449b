#include "inputs.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/paths.h"
#include "base/file_output.h"
#include "base/stringlist.h"
#include "database_log.h"
#include "domfile/dom_list.h"
#include "failure.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"
#include "support/program_files.h"

namespace vdx::score {

namespace {

const char* const kNoFormat =
    "none of the formats read: an ADIF 3.1 file (.adi), a Cabrillo 3.0 log, a SQLite database";

logs::LogFormat FormatOf(const LogSource& s, std::string_view bytes) {
  if (!s.format.empty()) return logs::LogFormatByName(s.format);
  const logs::LogFormat f = logs::DetectLogFormat(bytes);
  if (f == logs::LogFormat::Unknown) throw Failure(s.file + ": " + kNoFormat);
  return f;
}

LoadedLog FromDatabase(const DatabaseLog& source) {
  DatabaseRead read = ReadDatabaseLog(source);
  return {std::move(read.rows), false, std::move(read.station), std::move(read.file)};
}

// A file log in which no QSO could be read scores nothing: an error, not a score of 0. A log that
// holds no QSO and nothing else is an empty log, and scores 0.
void RefuseUnreadLog(const LogSource& s, const logs::LogRead& read) {
  if (!read.Qsos.empty() || (read.Skipped.empty() && read.Notes.empty())) return;
  Text first = read.Skipped.empty()
                   ? logs::KindText(read.Notes.front().Code) + ", " + read.Notes.front().Example
                   : "line " + std::to_string(read.Skipped.front().Line) + ": " + read.Skipped.front().Reason;
  if (first.size() > 100) first = first.substr(0, 100) + "...";
  throw Failure(s.file + ": nothing scored: no QSO could be read" + (s.format.empty() ? Text() : " as " + s.format) +
                " (first: " + first + ")");
}

}  // namespace

bool ReadLogSourceOption(support::OptionReader& r, LogSource& s) {
  if (r.Is("--table")) {
    s.table = r.Value();
  } else if (r.Is("--format")) {
    s.format = r.Value();
    if (logs::LogFormatByName(s.format) == logs::LogFormat::Unknown)
      throw Failure("--format takes adif, cabrillo or sqlite, not " + s.format, FailureKind::BadArguments);
  } else if (r.Is("--timeout")) {
    s.timeout = static_cast<int>(r.Number(6, "takes a whole number of seconds"));
  } else {
    return false;
  }
  return true;
}

void RefuseLongText(const std::string& text) {
  if (text.size() > 255)
    throw Failure("'" + text.substr(0, 20) + "...' is longer than 255 characters", FailureKind::BadArguments);
}

void CheckLogFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(Utf8Path(path), ec);
  if (!std::filesystem::exists(status)) throw Failure(path + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Failure(path + ": not a regular file");
}

std::string ReadBytes(const std::string& path) {
  std::string why;
  std::optional<std::string> bytes = logs::ReadFileBytes(path, &why);
  if (!bytes) throw Failure(path + ": " + why);
  return std::move(*bytes);
}

bool IsSqliteLog(const LogSource& s) {
  if (!s.format.empty()) return logs::LogFormatByName(s.format) == logs::LogFormat::Sqlite;
  std::ifstream in(Utf8Path(s.file), std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return logs::DetectLogFormat(std::string_view(head, static_cast<size_t>(in.gcount()))) == logs::LogFormat::Sqlite;
}

LoadedLog LoadLog(const LogSource& s, const std::optional<logs::CtyDat>& cty) {
  if (!s.odbc.empty()) return FromDatabase({.odbc = s.odbc, .file = {}, .table = s.table, .waitSeconds = s.timeout});
  CheckLogFile(s.file);
  if (IsSqliteLog(s)) {
    // Read through the driver, never whole into memory.
    return FromDatabase({.odbc = {}, .file = s.file, .table = s.table, .waitSeconds = s.timeout});
  }
  logs::LogRead read;
  {
    const std::string bytes = ReadBytes(s.file);
    std::optional<logs::LogRead> records = logs::ReadLog(bytes, FormatOf(s, bytes));
    if (!records) throw Failure(s.file + ": " + kNoFormat);
    read = std::move(*records);
  }  // the bytes are freed before the rows are made, so that the rows can take their memory
  RefuseUnreadLog(s, read);
  return {RowsFromFile(std::move(read), *cty), true, std::nullopt, {}};
}

Text CtyPath(const std::string& given) { return given.empty() ? support::FindCtyDat() : given; }

logs::CtyDat LoadCountries(const std::string& given) {
  try {
    return support::LoadCtyDat(given);
  } catch (const logs::CtyError& e) {
    throw Failure(e.what());
  }
}

Text DomPath(const std::string& given) {
  std::error_code ec;
  if (given.empty()) {
    for (const std::string& p : support::DomListPlaces())
      if (std::filesystem::is_regular_file(Utf8Path(p), ec)) return p;
    return {};
  }
  const auto status = std::filesystem::status(Utf8Path(given), ec);
  if (!std::filesystem::exists(status)) throw Failure(given + ": no such file");
  if (std::filesystem::is_directory(status)) throw Failure(given + ": a folder, not a domestic multiplier list");
  return given;
}

std::optional<std::unordered_set<Text>> LoadOblastCodes(const std::string& given) {
  const Text path = DomPath(given);
  if (path.empty()) return std::nullopt;
  const std::string bytes = ReadBytes(path);
  TStringList lines;
  SplitDomLines(bytes, lines);
  std::unordered_set<Text> codes;
  for (int i = 0; i < lines.Count(); ++i) {
    Text code;
    if (DomLineOblastCode(lines[i], code)) codes.insert(UpperAscii(code));
  }
  return codes;
}

NamedFiles InputFiles(const LogSource& s, const std::string& cty, const std::string& dom, const std::string& header) {
  NamedFiles inputs = {{"the log", s.file},
                       {"the country file", CtyPath(cty)},
                       {"the domestic multiplier list", DomPath(dom)},
                       {"the Cabrillo header", header}};
  for (const std::string& f : DatabaseFilesNamed(s.odbc)) inputs.emplace_back("the database of --odbc", f);
  return inputs;
}

void RefuseOutputsOver(const NamedFiles& outputs, const NamedFiles& inputs) {
  for (const auto& [option, out] : outputs) {
    const std::optional<FileIdentity> written = out.empty() ? std::nullopt : IdentifyFile(out);
    if (!written) continue;
    for (const auto& [what, in] : inputs)
      if (!in.empty() && IdentifyFile(in) == written)
        throw Failure(option + " " + out + ": the same file as " + what + " " + in +
                      "; an output never replaces what is read");
  }
}

// By identity when the file is there, else by the path it would be made at. A device or pipe
// takes both, one after the other.
bool OneOutputFile(const Text& a, const Text& b) {
  std::error_code ec;
  if (std::filesystem::exists(Utf8Path(a), ec) && !std::filesystem::is_regular_file(Utf8Path(a), ec)) return false;
  const std::optional<FileIdentity> ia = IdentifyFile(a), ib = IdentifyFile(b);
  if (ia || ib) return ia == ib;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(Utf8Path(a), ea);
  const auto cb = std::filesystem::weakly_canonical(Utf8Path(b), eb);
  return ea || eb ? a == b : ca == cb;
}

}  // namespace vdx::score
