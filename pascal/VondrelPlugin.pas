{ VondrelPlugin - the binary interface of VondrelDXContest.dll for hosts written in Free Pascal
  or Delphi.

  The plug-in is a 32-bit Windows DLL with six functions, exported by name (with the leading
  underscore) and by ordinal, in Pascal's default "register" calling convention (first argument
  in EAX, second in EDX, result in EAX). README-host.txt says what the host must provide and
  what each function answers.

  Two ways to reach the functions:
  - the external declarations below: the DLL is loaded with the program and must lie in the
    program's folder (or on the search path);
  - LoadLibrary and GetProcAddress with the export names and the procedural types below, when
    the host wants to load the plug-in from a path of its choice or without it.

  Call every function on the thread that runs your message loop. }
unit VondrelPlugin;

{$IFDEF FPC}
  {$MODE DELPHI}
  {$CALLING REGISTER}
{$ENDIF}

interface

const
  VondrelPluginDll = 'VondrelDXContest.dll';

  { Export names and ordinals. }
  VondrelGrabNumberName = '_GrabNumber';
  VondrelReleaseName = '_Release';
  VondrelGetScoreName = '_GetScore';
  VondrelAddQSOName = '_AddQSO';
  VondrelRunName = '_Run';
  VondrelGetInfoName = '_GetInfo';
  VondrelGrabNumberOrdinal = 1;
  VondrelReleaseOrdinal = 2;
  VondrelGetScoreOrdinal = 3;
  VondrelAddQSOOrdinal = 4;
  VondrelRunOrdinal = 5;
  VondrelGetInfoOrdinal = 6;

type
  { The record the host fills and passes to Run, AddQSO, GetScore and GrabNumber: 5916 bytes.
    The plug-in copies it on every call and never writes into it. Texts are short strings in
    the host's ANSI code page. }
  PContestData = ^TContestData;
  TContestData = packed record
    Connection: Pointer;                       {    0  ODBC connection handle (SQLHDBC), yours }
    Reserved4: array[0..11 - SizeOf(Pointer)] of Byte;
    TableName: ShortString;                    {   12  the log table }
    CallSign: ShortString;                     {  268  the worked station }
    Reserved524: array[0..15] of Byte;         {  524 }
    Band: ShortString;                         {  540  slot 0: '1.8', '3.5', '7', ... '28' }
    Mode: ShortString;                         {  796  slot 1 }
    Continent: ShortString;                    { 1052  slot 2 }
    ReportReceived: ShortString;               { 1308  slot 3: '599 UR05' counts oblast UR05 }
    Slots4to6: array[4..6] of ShortString;     { 1564 }
    MainPrefix: ShortString;                   { 2332  slot 7: key of GrabNumber }
    DxccPrefix: ShortString;                   { 2588  slot 8 }
    CqZone: ShortString;                       { 2844  slot 9 }
    Slots10to12: array[10..12] of ShortString; { 3100 }
    CaptionPrefix: ShortString;                { 3868  slot 13: caption = prefix + ' in Vondrel DX Contest' }
    OwnContinent: ShortString;                 { 4124  slot 14 }
    Slot15: ShortString;                       { 4380 }
    OwnDxccPrefix: ShortString;                { 4636  slot 16 }
    Slots17to20: array[17..20] of ShortString; { 4892 }
  end;

  { The record GetInfo fills: 520 bytes. Only the two texts' length bytes and characters and
    the two integers are written. }
  PPluginInfo = ^TPluginInfo;
  TPluginInfo = packed record
    PluginName: ShortString;                   {   0  'Vondrel DX Contest' }
    PluginValue: LongInt;                      { 256  1 }
    PluginKind: ShortString;                   { 260  'mervik_contest' }
    KindValue: LongInt;                        { 516  1 }
  end;

{$IF SizeOf(TContestData) <> 5916}
  {$MESSAGE ERROR 'TContestData must occupy 5916 bytes'}
{$IFEND}
{$IF SizeOf(TPluginInfo) <> 520}
  {$MESSAGE ERROR 'TPluginInfo must occupy 520 bytes'}
{$IFEND}

type
  { The six functions for GetProcAddress; the window handle of Run is an HWND. }
  TGrabNumberProc = procedure(Data: PContestData; Answer: PShortString); register;
  TReleaseProc = procedure; register;
  TGetScoreProc = function(Data: PContestData): LongInt; register;
  TAddQSOProc = function(Data: PContestData): LongInt; register;
  TRunProc = function(Unused: LongInt; Data: PContestData): LongWord; register;
  TGetInfoProc = procedure(Info: PPluginInfo); register;

{ Writes the value the domestic multiplier list gives for Data^.MainPrefix into Answer^ (empty
  when no line matches); without a statistics window Answer^ stays untouched. }
procedure GrabNumber(Data: PContestData; Answer: PShortString); register;
  external VondrelPluginDll name VondrelGrabNumberName;
{ Asks the statistics window to close; it goes when the message loop delivers the request. }
procedure Release; register;
  external VondrelPluginDll name VondrelReleaseName;
{ The points the QSO would earn (1, 2, 5 or 10), -1 for a duplicate, 0 without a window. }
function GetScore(Data: PContestData): LongInt; register;
  external VondrelPluginDll name VondrelGetScoreName;
{ Counts the QSO unless it is a duplicate; answers as GetScore. }
function AddQSO(Data: PContestData): LongInt; register;
  external VondrelPluginDll name VondrelAddQSOName;
{ Opens (once) and shows the statistics window and re-scores the log; its HWND, or 0. }
function Run(Unused: LongInt; Data: PContestData): LongWord; register;
  external VondrelPluginDll name VondrelRunName;
{ Fills Info^ with the plug-in's name and kind; works at any time. }
procedure GetInfo(Info: PPluginInfo); register;
  external VondrelPluginDll name VondrelGetInfoName;

implementation

end.
