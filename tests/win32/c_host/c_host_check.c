/* A logging host written in C (C89), built against the shipped include/vondrel_plugin.h alone:
   it loads the plug-in, connects to a SQLite log through ODBC, calls all six functions through
   the header's helpers and checks what they answer.

   Usage: c_host_check.exe PLUGIN.dll LOG.db
   LOG.db is a path for the SQLite driver (under Wine a Unix path); the file is created or
   overwritten. The list file is read from Plugins\Vondrel.DOM beside this program. One line per
   check, then "<n> passed, <m> failed"; the exit code is 0 only when nothing failed. */
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <string.h>

#include "vondrel_plugin.h"

static int passed, failed;

static void Check(int ok, const char *what) {
  printf("%s  %s\n", ok ? "PASS" : "FAIL", what);
  if (ok) ++passed;
  else ++failed;
  /* Flushed line by line, so the results so far survive if the next plug-in call brings the
     process down. */
  fflush(stdout);
}

static void CheckInt(int got, int want, const char *what) {
  char line[256];
  /* The precision caps the label at 200 characters: with two 11-character integers, the fixed text
     and the terminator the line takes at most 237 of the 256 bytes. */
  sprintf(line, "%.200s: %d (expected %d)", what, got, want);
  Check(got == want, line);
}

static void Put(TShortString *slot, const char *text) {
  size_t n = strlen(text);
  /* The length is a single byte, so longer text is cut to 255. No terminator is written and bytes
     past the length keep their old content, so Equals compares Length bytes and no more. */
  if (n > 255) n = 255;
  slot->Length = (unsigned char)n;
  memcpy(slot->Chars, text, n);
}

static int Equals(const TShortString *slot, const char *text) {
  return slot->Length == strlen(text) && memcmp(slot->Chars, text, slot->Length) == 0;
}

/* Leaves MainPrefix, the table name and the host's own prefix and continent as they were, so main
   sets those separately and they carry over from QSO to QSO. */
static void SetQso(TContestData *d, const char *call, const char *band, const char *dxcc, const char *continent,
                   const char *report) {
  Put(&d->CallSign, call);
  Put(&d->Band, band);
  Put(&d->Mode, "CW");
  Put(&d->DxccPrefix, dxcc);
  Put(&d->Continent, continent);
  Put(&d->ReportReceived, report);
}

static void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  /* Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
     ms. */
  while (GetTickCount() - start < ms) {
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}

/* ---------------------------------------------------------------- the host's log database */

static SQLHENV env = SQL_NULL_HENV;
static SQLHDBC dbc = SQL_NULL_HDBC;

static int Exec(const char *sql) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  SQLRETURN rc;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) return 0;
  rc = SQLExecDirect(st, (SQLCHAR *)sql, SQL_NTS);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

/* A log of two QSOs: a UR station on 20 m and a European on 20 m. */
static int OpenLog(const char *path) {
  char in[1024];
  /* With 26 characters before the path and a semicolon after it, 900 characters need 928 bytes
     with the terminator, within the 1024 of in. */
  if (strlen(path) > 900) return 0;
  sprintf(in, "Driver={SQLite3};Database=%s;", path);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return 0;
  /* The version must be set before a connection handle is allocated from env; the driver manager
     refuses the allocation otherwise. */
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return 0;
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR *)in, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT))) return 0;
  /* Dropping first lets a leftover log file be reused with just the two rows below; && stops at
     the first statement that fails. */
  return Exec("DROP TABLE IF EXISTS \"Log\"") &&
         Exec(
             "CREATE TABLE \"Log\" (\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"QSOReportRecived\" TEXT,"
             " \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT, \"CQZone\" TEXT)") &&
         Exec(
             "INSERT INTO \"Log\" VALUES ('UT1ZZ','14','CW','599 UR05','UR','UT1','EU','16'),"
             " ('DL1ZZZ','14','CW','599 001','DL','DL','EU','14')");
}

/* ODBC wants this order: disconnect, free the connection, then free the environment it came from.
   The null tests cover an OpenLog that gave up halfway. */
static void CloseLog(void) {
  if (dbc != SQL_NULL_HDBC) {
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  }
  if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
}

/* ---------------------------------------------------------------- the checks */

int main(int argc, char **argv) {
  /* Both tables and the macros below share one order: index 0 is GrabNumber in names, ordinals and
     GRAB alike. */
  static const char *const names[6] = {VONDREL_GRABNUMBER, VONDREL_RELEASE, VONDREL_GETSCORE,
                                       VONDREL_ADDQSO,     VONDREL_RUN,     VONDREL_GETINFO};
  static const int ordinals[6] = {VONDREL_GRABNUMBER_ORDINAL, VONDREL_RELEASE_ORDINAL, VONDREL_GETSCORE_ORDINAL,
                                  VONDREL_ADDQSO_ORDINAL,     VONDREL_RUN_ORDINAL,     VONDREL_GETINFO_ORDINAL};
  VondrelProc proc[6];
  HMODULE lib;
  TPluginInfo info;
  TContestData data;
  TShortString answer;
  HWND window;
  char caption[300];
  int i, resolved = 1, untouched;

  if (argc != 3) {
    fprintf(stderr, "usage: c_host_check PLUGIN.dll LOG.db\n");
    return 2;
  }
  lib = LoadLibraryA(argv[1]);
  Check(lib != NULL, "the plug-in loads");
  if (lib == NULL) goto done;

  for (i = 0; i < 6; ++i) {
    VondrelProc byName = (VondrelProc)GetProcAddress(lib, names[i]);
    VondrelProc byOrdinal = (VondrelProc)GetProcAddress(lib, MAKEINTRESOURCEA(ordinals[i]));
    resolved = resolved && byName != NULL && byName == byOrdinal;
    proc[i] = byName;
  }
  Check(resolved, "the six names resolve to the exports at the header's ordinals");
  if (!resolved) goto done;
#define GRAB proc[0]
#define RELEASE proc[1]
#define GETSCORE proc[2]
#define ADDQSO proc[3]
#define RUN proc[4]
#define GETINFO proc[5]

  memset(&info, 0xFF, sizeof info);
  VondrelGetInfo(GETINFO, &info);
  Check(Equals(&info.PluginName, "Vondrel DX Contest") && info.PluginValue == 1 &&
            Equals(&info.PluginKind, "mervik_contest") && info.KindValue == 1,
        "GetInfo: name, kind and the two integers");
  /* "Vondrel DX Contest" has 18 characters and "mervik_contest" 14, so these are the first bytes
     after the texts and must still hold the 0xFF fill. */
  Check((unsigned char)info.PluginName.Chars[18] == 0xFF && (unsigned char)info.PluginKind.Chars[14] == 0xFF,
        "GetInfo writes nothing after the two texts");

  memset(&data, 0, sizeof data);
  SetQso(&data, "W1AW", "14", "K", "NA", "599 001");
  Put(&data.MainPrefix, "EM0");
  CheckInt(VondrelGetScore(GETSCORE, &data), 0, "GetScore without a window");
  memset(&answer, 0xA5, sizeof answer);
  VondrelGrabNumber(GRAB, &data, &answer);
  untouched = 1;
  for (i = 0; i < (int)sizeof answer; ++i) untouched = untouched && ((unsigned char *)&answer)[i] == 0xA5;
  Check(untouched, "GrabNumber without a window leaves the answer untouched");

  Check(OpenLog(argv[2]), "the host's ODBC connection to its log");
  data.Connection = dbc;
  Put(&data.TableName, "Log");
  Put(&data.CaptionPrefix, "C host");
  Put(&data.OwnDxccPrefix, "UR");
  Put(&data.OwnContinent, "EU");
  window = (HWND)VondrelRun(RUN, &data);
  Check(window != NULL && IsWindow(window), "Run returns the statistics window");
  caption[0] = '\0';
  if (window != NULL) GetWindowTextA(window, caption, sizeof caption);
  Check(strcmp(caption, "C host in Vondrel DX Contest") == 0, "the window's caption is the prefix and the name");
  Pump(50);
  Check((HWND)VondrelRun(RUN, &data) == window, "a second Run gives the same window");

  SetQso(&data, "UT1ZZ", "14", "UR", "EU", "599 UR05");
  CheckInt(VondrelGetScore(GETSCORE, &data), -1, "GetScore of a QSO the re-scored log holds");
  /* Same call and mode as a logged QSO, but on band 7 instead of 14, so it is new and gives 1
     point to an own prefix of UR. GetScore must not register it, or the first AddQSO would answer
     -1. */
  SetQso(&data, "UT1ZZ", "7", "UR", "EU", "599 UR05");
  CheckInt(VondrelGetScore(GETSCORE, &data), 1, "GetScore of the UR station on another band");
  CheckInt(VondrelAddQSO(ADDQSO, &data), 1, "AddQSO of the UR station on another band");
  CheckInt(VondrelAddQSO(ADDQSO, &data), -1, "AddQSO of it again");
  SetQso(&data, "JA1ZZ", "21", "JA", "AS", "599 002");
  CheckInt(VondrelAddQSO(ADDQSO, &data), 5, "AddQSO of a station on another continent");

  Put(&data.MainPrefix, "em0");
  memset(&answer, 0xA5, sizeof answer);
  VondrelGrabNumber(GRAB, &data, &answer);
  Check(Equals(&answer, "UR09 Ivano-Frankivska"), "GrabNumber answers the list's value, letter case ignored");
  Put(&data.MainPrefix, "K1");
  /* answer still holds the 21 characters of the previous text, so a length of 0 shows that the
     plug-in wrote an empty answer rather than leaving it alone. */
  VondrelGrabNumber(GRAB, &data, &answer);
  CheckInt(answer.Length, 0, "GrabNumber of a prefix the list lacks: length");

  VondrelRelease(RELEASE);
  VondrelRelease(RELEASE);
  /* data still holds JA1ZZ, which was registered above: 0 instead of -1 shows that the register is
     out of reach at once, while the window itself waits for the message loop. */
  CheckInt(VondrelGetScore(GETSCORE, &data), 0, "GetScore right after Release");
  /* The release needs this pump to take effect. The window must be gone before the connection
     closes and the library unloads, since the plug-in's code goes away with it. */
  Pump(200);
  Check(!IsWindow(window), "the window is gone once the loop delivered the release");
  CloseLog();
  Check(FreeLibrary(lib) != 0, "the plug-in unloads");

done:
  printf("%d passed, %d failed\n", passed, failed);
  /* A run without a single passed check counts as a failure too. */
  return failed == 0 && passed > 0 ? 0 : 1;
}
