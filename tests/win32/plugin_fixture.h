#pragma once
// A test with the plug-in loaded once for the suite, a fresh log database per test and a
// dialog watcher, so that a message box fails the test instead of blocking it. Every window a
// test got from _Run is released and must be gone by the end of the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/dialog_watcher.h"
#include "log_database.h"
#include "plugin_library.h"

namespace vdx::wintest {

class PluginTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { plugin_ = std::make_unique<PluginLibrary>(); }
  static void TearDownTestSuite() { plugin_.reset(); }

  // The QSOs already in the log table when the test starts.
  virtual std::vector<Qso> LoggedQsos() const {
    return {{"UR5AAA", "14", "CW", "UR", "EU", "599 UR16", "UR5"},
            {"DL1AAA", "7", "SSB", "DL", "EU", "59 001", "DL1"},
            {"K1AAA", "21", "CW", "K", "NA", "599 002", "K1"}};
  }

  void SetUp() override {
    ASSERT_TRUE(plugin_->Loaded()) << "cannot load " << PluginPath();
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    db_ = std::make_unique<LogDatabase>(LogDatabase::PathFor(std::string(t->test_suite_name()) + "." + t->name()));
    ASSERT_TRUE(db_->Connected()) << db_->Error();
    ASSERT_TRUE(db_->CreateLog("Log", LoggedQsos())) << db_->Error();
    record_ = MakeRecord(db_->Handle(), "Log");
  }

  void TearDown() override {
    if (!plugin_->Loaded()) return;
    Plugin().Release();
    for (HWND h : windows_) EXPECT_TRUE(PumpUntilDestroyed(h)) << "a released window stays";
    if (ExpectNoDialogs()) {
      for (const auto& d : dialogs_.Seen()) ADD_FAILURE() << "dialog \"" << d.caption << "\": " << d.text;
    }
  }
  virtual bool ExpectNoDialogs() const { return true; }

  PluginLibrary& Plugin() { return *plugin_; }

  HWND Run() {
    const HWND h = AsHwnd(plugin_->Run(0, &record_));
    if (h != nullptr) windows_.push_back(h);
    return h;
  }
  std::int32_t Score(const Qso& q) {
    SetQso(record_, q);
    return plugin_->GetScore(&record_);
  }
  std::int32_t Add(const Qso& q) {
    SetQso(record_, q);
    return plugin_->AddQSO(&record_);
  }

  static inline std::unique_ptr<PluginLibrary> plugin_;
  std::unique_ptr<LogDatabase> db_;
  TContestData record_{};
  std::vector<HWND> windows_;
  vdx::support::DialogWatcher dialogs_;
};

}  // namespace vdx::wintest
