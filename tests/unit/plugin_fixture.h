#pragma once
// A headless plug-in driven through its entry points, as a host would, with a real (empty or
// given) SQLite log reached through the ODBC driver.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/formstorage.h"
#include "plugin/exports.h"
#include "plugin/module_state.h"
#include "ui/main_form.h"

namespace vdx::test {

// A temporary folder that goes with the object.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/vdx-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// An ODBC connection to a SQLite file, created from SQL statements.
class LogDb {
 public:
  explicit LogDb(const std::string& path, const std::string& sql = DefaultSchema()) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    const std::string cs = "Driver={SQLite3};Database=" + path;
    const SQLRETURN r = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(cs.c_str())),
                                         SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) ADD_FAILURE() << "cannot connect to " << path;
    Exec(sql);
  }
  ~LogDb() {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  LogDb(const LogDb&) = delete;
  LogDb& operator=(const LogDb&) = delete;

  static std::string DefaultSchema() {
    return "CREATE TABLE \"Log\"(\"QSOId\" INTEGER PRIMARY KEY, \"CallSign\" TEXT, \"DigiBand\" TEXT, "
           "\"QSOMode\" TEXT, \"QSOReportRecived\" TEXT, \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, "
           "\"Continent\" TEXT, \"CQZone\" TEXT);";
  }
  // Runs statements separated by ";\n".
  void Exec(const std::string& sql) {
    size_t start = 0;
    while (start < sql.size()) {
      size_t end = sql.find(";\n", start);
      if (end == std::string::npos) end = sql.size();
      const std::string stmt = sql.substr(start, end - start);
      start = end + 2;
      if (stmt.find_first_not_of(" \n\t;") == std::string::npos) continue;
      SQLHSTMT h = nullptr;
      SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h);
      const SQLRETURN r = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(stmt.c_str())), SQL_NTS);
      if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) ADD_FAILURE() << "SQL failed: " << stmt;
      SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
  }
  SQLHDBC Handle() const { return dbc_; }

 private:
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
};

struct Qso {
  std::string call, band, mode, prefix, continent, report;
};

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.PrintErrors = false;
    Application.ClearShownErrors();
    detail::ClearSettingsForTesting();
    SetHostExecutablePathForTesting(dir.File("host.exe"));
    data = TContestData{};
    data.TableName.Set("Log");
    data.OwnDxccPrefix.Set("UR");
    data.OwnContinent.Set("EU");
  }
  void TearDown() override {
    Release();
    Application.ProcessMessages();
    SetHostExecutablePathForTesting("");
  }
  // Opens the statistics window on an empty log.
  TfmMainForm& Open() {
    if (!db) db = std::make_unique<LogDb>(dir.File("log.db"));
    data.Connection = db->Handle();
    EXPECT_NE(::Run(0, &data), 0u);
    EXPECT_NE(fmMainForm, nullptr);
    return *fmMainForm;
  }
  void Set(const Qso& q) {
    data.CallSign.Set(q.call);
    data.Band.Set(q.band);
    data.Mode.Set(q.mode);
    data.DxccPrefix.Set(q.prefix);
    data.Continent.Set(q.continent);
    data.ReportReceived.Set(q.report);
  }
  int Add(const Qso& q) {
    Set(q);
    return AddQSO(&data);
  }
  int Score(const Qso& q) {
    Set(q);
    return GetScore(&data);
  }
  std::vector<std::string> Errors() const { return Application.ShownErrors(); }

  TempDir dir;
  std::unique_ptr<LogDb> db;
  TContestData data{};
};

}  // namespace vdx::test
