#pragma once
// A headless plug-in driven through its entry points, as a host would, with a real (empty or
// given) SQLite log reached through the ODBC driver.
#include <gtest/gtest.h>
#include <string>

#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "widgets/formstorage.h"
#include "plugin/exports.h"
#include "sqlite_fixture.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace vdx::test {

using TempDir = sqlitetest::TempFolder;

// An ODBC connection to a SQLite file holding an empty log table, or made from other SQL.
class LogDb : public sqlitetest::SqliteDb {
 public:
  explicit LogDb(const std::string& path, const std::string& sql = sqlitetest::LogTableSql()) : SqliteDb(path, sql) {}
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
