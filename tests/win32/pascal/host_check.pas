{ Loads VondrelDXContest.dll the way a Pascal logging host does and exercises its six
  exports with Pascal's default (register) calling convention: first argument in EAX,
  second in EDX, result in EAX, EBX/ESI/EDI/EBP preserved by the callee. The records, the
  procedural types and the external declarations are those of the shipped unit VondrelPlugin;
  the program lies beside the DLL, so the external declarations bind to the same module.

  Usage: host_check.exe <path of VondrelDXContest.dll> <path of an SQLite log database>

  The database must exist and hold an empty "Log" table. One line per check is printed,
  then "<n> passed, <m> failed"; the exit code is 0 only when nothing failed. }
program host_check;

{$mode objfpc}{$H+}
{$calling register}
{$asmmode intel}
{$apptype console}

uses
  windows, VondrelPlugin;

type
  TEntryPoints = record
    GrabNumber: TGrabNumberProc;
    Release: TReleaseProc;
    GetScore: TGetScoreProc;
    AddQSO: TAddQSOProc;
    Run: TRunProc;
    GetInfo: TGetInfoProc;
  end;

  TAddressTable = array[1..6] of Pointer;   { indexed by export ordinal }

const
  ExportNames: array[1..6] of PChar =
    (VondrelGrabNumberName, VondrelReleaseName, VondrelGetScoreName, VondrelAddQSOName,
     VondrelRunName, VondrelGetInfoName);

{ ---- ODBC (odbc32.dll, ANSI entry points without suffix) ---- }
const
  SQL_HANDLE_ENV = 1;
  SQL_HANDLE_DBC = 2;
  SQL_ATTR_ODBC_VERSION = 200;
  SQL_OV_ODBC3 = 3;
  SQL_NTS = -3;
  SQL_DRIVER_NOPROMPT = 0;

function SQLAllocHandle(HandleType: SmallInt; InputHandle: Pointer;
  out OutputHandle: Pointer): SmallInt; stdcall; external 'odbc32.dll';
function SQLSetEnvAttr(Env: Pointer; Attribute: LongInt; Value: Pointer;
  StringLength: LongInt): SmallInt; stdcall; external 'odbc32.dll';
function SQLDriverConnect(Dbc: Pointer; Wnd: HWND; InConnection: PChar; InLength: SmallInt;
  OutConnection: PChar; OutMax: SmallInt; out OutLength: SmallInt;
  Completion: Word): SmallInt; stdcall; external 'odbc32.dll';
function SQLDisconnect(Dbc: Pointer): SmallInt; stdcall; external 'odbc32.dll';
function SQLFreeHandle(HandleType: SmallInt; Handle: Pointer): SmallInt; stdcall;
  external 'odbc32.dll';

function SqlOk(R: SmallInt): Boolean;
begin
  Result := (R = 0) or (R = 1);   { SQL_SUCCESS, SQL_SUCCESS_WITH_INFO }
end;

{ ---- calling an export with sentinel values in every callee-saved register ---- }
const
  DamageNames: array[0..5] of string = ('EBX', 'ESI', 'EDI', 'EBP', 'ESP', 'DF');

var
  ProbeTarget: Pointer;
  ProbeStack: LongWord;
  ProbeDamage: LongWord;   { bit set per entry of DamageNames that the callee left changed }

{ Calls Target(A1, A2) in the register convention with known values in EBX, ESI, EDI
  and EBP, then records in ProbeDamage which of them, ESP or the direction flag did not
  come back as they went in. Returns the callee's EAX. }
function ProbeCall(Target: Pointer; A1, A2: PtrUInt): PtrUInt; assembler; nostackframe;
asm
  push ebx
  push esi
  push edi
  push ebp
  mov  dword ptr [ProbeTarget], eax
  mov  dword ptr [ProbeStack], esp
  mov  eax, edx
  mov  edx, ecx
  mov  ebx, $B3B2B1B0
  mov  esi, $C3C2C1C0
  mov  edi, $D3D2D1D0
  mov  ebp, $E3E2E1E0
  mov  ecx, $F3F2F1F0
  call dword ptr [ProbeTarget]
  xor  ecx, ecx
  cmp  ebx, $B3B2B1B0
  je   @keptebx
  or   ecx, 1
@keptebx:
  cmp  esi, $C3C2C1C0
  je   @keptesi
  or   ecx, 2
@keptesi:
  cmp  edi, $D3D2D1D0
  je   @keptedi
  or   ecx, 4
@keptedi:
  cmp  ebp, $E3E2E1E0
  je   @keptebp
  or   ecx, 8
@keptebp:
  cmp  esp, dword ptr [ProbeStack]
  je   @keptesp
  or   ecx, 16
@keptesp:
  mov  esp, dword ptr [ProbeStack]
  pushfd
  pop  edx
  test edx, $400
  jz   @done
  or   ecx, 32
  cld
@done:
  mov  dword ptr [ProbeDamage], ecx
  pop  ebp
  pop  edi
  pop  esi
  pop  ebx
end;

{ ---- reporting ---- }
var
  Passed, Failed: Integer;
  Problems: string;

function IntStr(V: Int64): string;
begin
  Str(V, Result);
end;

{ S as it can be shown on one line: unprintable or long content only by its length. }
function Shown(const S: ShortString): string;
var
  I: Integer;
begin
  Result := '''' + S + '''';
  if Length(S) > 40 then
    Result := '<' + IntStr(Length(S)) + ' bytes>'
  else
    for I := 1 to Length(S) do
      if (S[I] < ' ') or (S[I] > '~') then
      begin
        Result := '<' + IntStr(Length(S)) + ' bytes>';
        Break;
      end;
end;

procedure Expect(Ok: Boolean; const What: string);
begin
  if Ok then
    Exit;
  if Problems <> '' then
    Problems := Problems + '; ';
  Problems := Problems + What;
end;

procedure ExpectInt(Got, Want: Int64; const What: string);
begin
  Expect(Got = Want, What + ' gave ' + IntStr(Got) + ', expected ' + IntStr(Want));
end;

procedure ExpectIntact(const What: string);
var
  Bit: Integer;
  Names: string;
begin
  if ProbeDamage = 0 then
    Exit;
  Names := '';
  for Bit := Low(DamageNames) to High(DamageNames) do
    if ProbeDamage and (LongWord(1) shl Bit) <> 0 then
      Names := Names + ' ' + DamageNames[Bit];
  Expect(False, What + ' changed' + Names);
end;

var
  CurrentCheck: string;
  Finished: Boolean;

procedure Report;
begin
  if Problems = '' then
  begin
    Inc(Passed);
    WriteLn('PASS  ', CurrentCheck);
  end
  else
  begin
    Inc(Failed);
    WriteLn('FAIL  ', CurrentCheck, ': ', Problems);
  end;
  Problems := '';
  Flush(Output);
end;

procedure PumpMessages(Milliseconds: DWORD);
var
  Msg: TMsg;
  Start: DWORD;
begin
  Start := GetTickCount;
  repeat
    while PeekMessage(@Msg, 0, 0, 0, PM_REMOVE) do
    begin
      TranslateMessage(@Msg);
      DispatchMessage(@Msg);
    end;
    Sleep(10);
  until GetTickCount - Start >= Milliseconds;
end;

{ ---- fixture ---- }
var
  Lib: HMODULE;
  ByName, ByOrdinal: TAddressTable;
  Named, Numbered: TEntryPoints;
  Data: TContestData;
  Env, Dbc: Pointer;
  StatsWindow: HWND;
  ExportsFound: Boolean;

procedure Bind(const Table: TAddressTable; out E: TEntryPoints);
begin
  E.GrabNumber := TGrabNumberProc(Table[VondrelGrabNumberOrdinal]);
  E.Release := TReleaseProc(Table[VondrelReleaseOrdinal]);
  E.GetScore := TGetScoreProc(Table[VondrelGetScoreOrdinal]);
  E.AddQSO := TAddQSOProc(Table[VondrelAddQSOOrdinal]);
  E.Run := TRunProc(Table[VondrelRunOrdinal]);
  E.GetInfo := TGetInfoProc(Table[VondrelGetInfoOrdinal]);
end;

procedure SetStation(const Call, Dxcc, Main, Cont, Zone: ShortString);
begin
  Data.CallSign := Call;
  Data.DxccPrefix := Dxcc;
  Data.MainPrefix := Main;
  Data.Continent := Cont;
  Data.CqZone := Zone;
  Data.Band := '14';
  Data.Mode := 'CW';
  Data.ReportReceived := '599';
end;

function Connect(const DbPath: string): Boolean;
var
  ConnStr: string;
  OutLen: SmallInt;
begin
  Result := False;
  if not SqlOk(SQLAllocHandle(SQL_HANDLE_ENV, nil, Env)) then
    Exit;
  if not SqlOk(SQLSetEnvAttr(Env, SQL_ATTR_ODBC_VERSION, Pointer(SQL_OV_ODBC3), 0)) then
    Exit;
  if not SqlOk(SQLAllocHandle(SQL_HANDLE_DBC, Env, Dbc)) then
    Exit;
  ConnStr := 'Driver={SQLite3};Database=' + DbPath + ';NoCreat=1';
  Result := SqlOk(SQLDriverConnect(Dbc, 0, PChar(ConnStr), SQL_NTS, nil, 0, OutLen,
    SQL_DRIVER_NOPROMPT));
end;

{ ---- checks ---- }
procedure CheckExports;
var
  Ordinal: Integer;
begin
  for Ordinal := Low(ExportNames) to High(ExportNames) do
  begin
    ByName[Ordinal] := GetProcAddress(Lib, ExportNames[Ordinal]);
    ByOrdinal[Ordinal] := GetProcAddress(Lib, PChar(PtrUInt(Ordinal)));
    if ByName[Ordinal] = nil then
      Expect(False, ExportNames[Ordinal] + ' not exported by name');
    if ByOrdinal[Ordinal] = nil then
      Expect(False, 'nothing at ordinal ' + IntStr(Ordinal));
    if (ByName[Ordinal] <> nil) and (ByOrdinal[Ordinal] <> nil) then
      Expect(ByName[Ordinal] = ByOrdinal[Ordinal],
        ExportNames[Ordinal] + ' is not the export at ordinal ' + IntStr(Ordinal));
  end;
  ExportsFound := Problems = '';
  Bind(ByName, Named);
  Bind(ByOrdinal, Numbered);
end;

procedure CheckInfo;
var
  Want, Got: TPluginInfo;
  Route, I: Integer;
  W, G: PByte;
  Tag: string;
begin
  FillChar(Want, SizeOf(Want), $FF);
  Want.PluginName := 'Vondrel DX Contest';
  Want.PluginValue := 1;
  Want.PluginKind := 'mervik_contest';
  Want.KindValue := 1;
  for Route := 0 to 2 do
  begin
    FillChar(Got, SizeOf(Got), $FF);
    case Route of
      0: begin
           Tag := 'by name';
           Named.GetInfo(@Got);
         end;
      1: begin
           Tag := 'by ordinal';
           Numbered.GetInfo(@Got);
         end;
    else
      Tag := 'through the external declaration';
      VondrelPlugin.GetInfo(@Got);
    end;
    W := PByte(@Want);
    G := PByte(@Got);
    for I := 0 to SizeOf(TPluginInfo) - 1 do
      if W[I] <> G[I] then
      begin
        Expect(False, Tag + ': byte ' + IntStr(I) + ' is ' + IntStr(G[I]) + ', expected ' +
          IntStr(W[I]) + ' (name ' + Shown(Got.PluginName) + ' ' + IntStr(Got.PluginValue) +
          ', kind ' + Shown(Got.PluginKind) + ' ' + IntStr(Got.KindValue) + ')');
        Break;
      end;
  end;
end;

procedure CheckBeforeRun;
var
  Answer: array[0..255] of Byte;
  I: Integer;
begin
  SetStation('UT1AA', 'UR', 'UT', 'EU', '16');
  ExpectInt(Named.GetScore(@Data), 0, 'GetScore');
  ExpectInt(Numbered.GetScore(@Data), 0, 'GetScore by ordinal');
  ExpectInt(Named.AddQSO(@Data), 0, 'AddQSO');
  FillChar(Answer, SizeOf(Answer), $A5);
  Named.GrabNumber(@Data, PShortString(@Answer));
  for I := 0 to High(Answer) do
    if Answer[I] <> $A5 then
    begin
      Expect(False, 'GrabNumber wrote byte ' + IntStr(I) + ' of the answer');
      Break;
    end;
end;

procedure CheckRun;
var
  Again: HWND;
begin
  Expect(Connect(ParamStr(2)), 'ODBC connection to ' + ParamStr(2) + ' failed');
  Data.Connection := Dbc;
  Data.TableName := 'Log';
  Data.CaptionPrefix := 'Pascal';
  Data.OwnDxccPrefix := 'UR';
  Data.OwnContinent := 'EU';
  StatsWindow := Named.Run(0, @Data);
  Expect(StatsWindow <> 0, 'Run returned no window');
  Expect((StatsWindow = 0) or IsWindow(StatsWindow), 'Run returned something that is no window');
  PumpMessages(100);
  Again := Numbered.Run(0, @Data);
  Expect(Again = StatsWindow, 'second Run gave another handle');
  Again := VondrelPlugin.Run(0, @Data);
  Expect(Again = StatsWindow, 'Run through the external declaration gave another handle');
end;

procedure CheckScoring;
begin
  SetStation('UT1AA', 'UR', 'UT', 'EU', '16');
  ExpectInt(Named.GetScore(@Data), 1, 'GetScore of an own-country station');
  ExpectInt(Named.AddQSO(@Data), 1, 'AddQSO of an own-country station');
  ExpectInt(Numbered.AddQSO(@Data), -1, 'repeated AddQSO');
  ExpectInt(Numbered.GetScore(@Data), -1, 'GetScore of a logged station');
  SetStation('DL1ABC', 'DL', 'DL', 'EU', '14');
  ExpectInt(Named.AddQSO(@Data), 2, 'AddQSO of a station on the own continent');
  SetStation('W1AW', 'W', 'W', 'NA', '5');
  ExpectInt(Named.GetScore(@Data), 5, 'GetScore of a station on another continent');
  { The same calls through the unit's external declarations. }
  SetStation('UT2AA', 'UR', 'UT', 'EU', '16');
  ExpectInt(VondrelPlugin.GetScore(@Data), 1, 'external GetScore of an own-country station');
  ExpectInt(VondrelPlugin.AddQSO(@Data), 1, 'external AddQSO of an own-country station');
  ExpectInt(VondrelPlugin.AddQSO(@Data), -1, 'repeated external AddQSO');
  ExpectInt(Named.GetScore(@Data), -1, 'GetScore by name of what the external AddQSO counted');
end;

procedure CheckRegisters;
var
  Info: TPluginInfo;
  Answer: ShortString;
  Seed, Counter, Mix, Total, Round: LongWord;
  Where: PContestData;
begin
  { Sentinel registers around every export. }
  ProbeCall(Pointer(Named.GetInfo), PtrUInt(@Info), 0);
  ExpectIntact('GetInfo');
  ProbeCall(Pointer(Numbered.GetInfo), PtrUInt(@Info), 0);
  ExpectIntact('GetInfo by ordinal');
  SetStation('W1AW', 'W', 'W', 'NA', '5');
  ExpectInt(LongInt(ProbeCall(Pointer(Named.GetScore), PtrUInt(@Data), 0)), 5, 'probed GetScore');
  ExpectIntact('GetScore');
  SetStation('JA1XYZ', 'JA', 'JA', 'AS', '25');
  ExpectInt(LongInt(ProbeCall(Pointer(Named.AddQSO), PtrUInt(@Data), 0)), 5, 'probed AddQSO');
  ExpectIntact('AddQSO');
  ProbeCall(Pointer(Named.GrabNumber), PtrUInt(@Data), PtrUInt(@Answer));
  ExpectIntact('GrabNumber');
  ExpectInt(ProbeCall(Pointer(Named.Run), 0, PtrUInt(@Data)), StatsWindow, 'probed Run');
  ExpectIntact('Run');

  { Locals the optimiser keeps in callee-saved registers across ordinary calls. }
  SetStation('W1AW', 'W', 'W', 'NA', '5');
  Seed := LongWord(ParamCount) * 7919;
  Counter := Seed;
  Mix := Seed xor $5A5A5A5A;
  Total := 0;
  Where := @Data;
  for Round := 1 to 8 do
  begin
    Total := Total + LongWord(Named.GetScore(Where));
    Numbered.GrabNumber(Where, @Answer);
    Inc(Counter, Round);
    Mix := (Mix shl 1) or (Mix shr 31);
    Total := Total + LongWord(Numbered.GetScore(Where));
  end;
  ExpectInt(Counter, Seed + 36, 'counter kept across calls');
  ExpectInt(Mix, ((Seed xor $5A5A5A5A) shl 8) or ((Seed xor $5A5A5A5A) shr 24),
    'rotated value kept across calls');
  ExpectInt(Total, 16 * 5, 'sum of scores of a logged station on another continent');
  Expect(Where = @Data, 'pointer kept across calls');
end;

procedure CheckRelease;
begin
  ProbeCall(Pointer(Named.Release), 0, 0);
  ExpectIntact('Release');
  ProbeCall(Pointer(Numbered.Release), 0, 0);  { a second request, by ordinal, does nothing more }
  ExpectIntact('Release by ordinal');
  PumpMessages(200);
  ExpectInt(Named.GetScore(@Data), 0, 'GetScore after Release');
  ExpectInt(Numbered.GetScore(@Data), 0, 'GetScore by ordinal after Release');
  Expect(not IsWindow(StatsWindow), 'statistics window still exists after Release');
  if Dbc <> nil then
  begin
    SQLDisconnect(Dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, Dbc);
  end;
  if Env <> nil then
    SQLFreeHandle(SQL_HANDLE_ENV, Env);
  Expect(FreeLibrary(Lib), 'FreeLibrary failed');
  PumpMessages(50);
end;

type
  TCheck = record
    Name: string;
    Run: TProcedure;
  end;

const
  Checks: array[1..7] of TCheck = (
    (Name: 'exports resolve by name and by ordinal to the same entries'; Run: @CheckExports),
    (Name: 'GetInfo fills name, kind and values and nothing else'; Run: @CheckInfo),
    (Name: 'without a window nothing is scored and no number is grabbed'; Run: @CheckBeforeRun),
    (Name: 'Run opens one statistics window on the host''s ODBC connection'; Run: @CheckRun),
    (Name: 'points: own country 1, own continent 2, other continent 5, duplicate -1';
     Run: @CheckScoring),
    (Name: 'EBX, ESI, EDI, EBP, ESP and the direction flag survive every export';
     Run: @CheckRegisters),
    (Name: 'Release closes the window and the library unloads'; Run: @CheckRelease));

{ A crash inside the library ends the program through a runtime error; still name the
  check it happened in and give the summary line. }
procedure ReportAbort;
begin
  if Finished then
    Exit;
  WriteLn('FAIL  ', CurrentCheck, ': aborted with runtime error ', ExitCode, ' at $',
    HexStr(ErrorAddr));
  WriteLn(Passed, ' passed, ', Length(Checks) - Passed, ' failed');
  Flush(Output);
end;

var
  I: Integer;

begin
  if ParamCount <> 2 then
  begin
    WriteLn('usage: host_check <VondrelDXContest.dll> <log database>');
    Halt(2);
  end;
  AddExitProc(@ReportAbort);
  FillChar(Data, SizeOf(Data), 0);
  Lib := LoadLibrary(PChar(ParamStr(1)));
  if Lib = 0 then
  begin
    WriteLn('FAIL  cannot load ', ParamStr(1), ' (error ', GetLastError, ')');
    WriteLn(0, ' passed, ', Length(Checks), ' failed');
    Finished := True;
    Halt(1);
  end;
  for I := Low(Checks) to High(Checks) do
  begin
    CurrentCheck := Checks[I].Name;
    if ExportsFound or (I = Low(Checks)) then
      Checks[I].Run
    else
      Expect(False, 'skipped: the entry points did not resolve');
    Report;
  end;
  Finished := True;
  WriteLn(Passed, ' passed, ', Failed, ' failed');
  if Failed <> 0 then
    Halt(1);
end.
