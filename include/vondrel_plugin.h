/*
 * vondrel_plugin.h - the binary interface of VondrelDXContest.dll for hosts written in C or C++.
 *
 * The plug-in is a 32-bit Windows DLL with six functions, exported by name (with the leading
 * underscore) and by ordinal. A host loads it with LoadLibrary, finds the six with GetProcAddress
 * and passes the two records below by pointer. README-host.txt says what the host must provide
 * and what each function answers.
 *
 * Calling convention: Pascal's "register" convention. The first argument goes in EAX, the second
 * in EDX, nothing on the stack; the result comes back in EAX; EBX, ESI, EDI and EBP are preserved.
 *   - GCC and Clang: the pointer types below carry __attribute__((regparm(3))); call through them.
 *   - MSVC has no such attribute: call through the six Vondrel... helpers at the end of this
 *     file, which load EAX and EDX in a few lines of inline assembly. The helpers work with GCC
 *     and Clang too, so a host may use them everywhere (there they call through the typed
 *     pointers; with clang -fasm-blocks, defining VONDREL_MS_ASM selects the assembly instead).
 * Call every function on the thread that runs your message loop.
 *
 * C89 or later, C++98 or later. The records are byte-packed; every size and offset is checked
 * at compile time. The same header describes the native build of the library (a shared library
 * of the same six functions on 64-bit Linux): there Connection takes 8 bytes and every other
 * offset stays the same.
 */
#ifndef VONDREL_PLUGIN_H
#define VONDREL_PLUGIN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define VONDREL_REGISTER __attribute__((regparm(3)))
#else
#define VONDREL_REGISTER
#endif

#if defined(__cplusplus)
#define VONDREL_CAST(type, value) reinterpret_cast<type>(value)
#else
#define VONDREL_CAST(type, value) ((type)(value))
#endif

#if defined(__cplusplus)
#define VONDREL_INLINE static inline
#elif defined(_MSC_VER)
#define VONDREL_INLINE static __inline
#elif defined(__GNUC__)
#define VONDREL_INLINE static __inline__
#else
#define VONDREL_INLINE static
#endif

/* ------------------------------------------------------------------ records */

#pragma pack(push, 1)

/* A Pascal short string: a length byte (0 to 255) and that many single-byte characters in the
   host's ANSI code page. The bytes after the text are not part of it. */
typedef struct TShortString {
  unsigned char Length;
  char Chars[255];
} TShortString;

/* The record the host fills and passes to _Run, _AddQSO, _GetScore and _GrabNumber: 5916 bytes.
   The plug-in copies it on every call and never writes into it. */
typedef struct TContestData {
  void *Connection; /*    0  ODBC connection handle (SQLHDBC), yours */
  unsigned char Reserved4[12 - sizeof(void *)];
  TShortString TableName;                      /*   12  the log table */
  TShortString CallSign;                       /*  268  the worked station */
  unsigned char Reserved524[16];               /*  524 */
  TShortString Band;                           /*  540  slot 0: "1.8", "3.5", "7", ... "28" */
  TShortString Mode;                           /*  796  slot 1 */
  TShortString Continent;                      /* 1052  slot 2 */
  TShortString ReportReceived;                 /* 1308  slot 3: "599 UR05" counts oblast UR05 */
  TShortString Slot4, Slot5, Slot6;            /* 1564, 1820, 2076 */
  TShortString MainPrefix;                     /* 2332  slot 7: key of _GrabNumber */
  TShortString DxccPrefix;                     /* 2588  slot 8 */
  TShortString CqZone;                         /* 2844  slot 9 */
  TShortString Slot10, Slot11, Slot12;         /* 3100, 3356, 3612 */
  TShortString CaptionPrefix;                  /* 3868  slot 13: caption = prefix + " in Vondrel DX Contest" */
  TShortString OwnContinent;                   /* 4124  slot 14 */
  TShortString Slot15;                         /* 4380 */
  TShortString OwnDxccPrefix;                  /* 4636  slot 16 */
  TShortString Slot17, Slot18, Slot19, Slot20; /* 4892, 5148, 5404, 5660 */
} TContestData;

/* The record _GetInfo fills: 520 bytes. Only the two texts' length bytes and characters and the
   two integers are written. */
typedef struct TPluginInfo {
  TShortString PluginName; /*   0  "Vondrel DX Contest" */
  int PluginValue;         /* 256  1 */
  TShortString PluginKind; /* 260  "mervik_contest" */
  int KindValue;           /* 516  1 */
} TPluginInfo;

#pragma pack(pop)

/* Compile-time checks that work in C89 and C++: a false condition gives an array of size -1. */
#define VONDREL_CHECK(name, condition) typedef char vondrel_check_##name[(condition) ? 1 : -1]
VONDREL_CHECK(int_is_32_bits, sizeof(int) == 4);
VONDREL_CHECK(short_string_size, sizeof(TShortString) == 256);
VONDREL_CHECK(contest_data_size, sizeof(TContestData) == 5916);
VONDREL_CHECK(connection, offsetof(TContestData, Connection) == 0);
VONDREL_CHECK(table_name, offsetof(TContestData, TableName) == 12);
VONDREL_CHECK(call_sign, offsetof(TContestData, CallSign) == 268);
VONDREL_CHECK(band, offsetof(TContestData, Band) == 540);
VONDREL_CHECK(mode, offsetof(TContestData, Mode) == 796);
VONDREL_CHECK(continent, offsetof(TContestData, Continent) == 1052);
VONDREL_CHECK(report_received, offsetof(TContestData, ReportReceived) == 1308);
VONDREL_CHECK(main_prefix, offsetof(TContestData, MainPrefix) == 2332);
VONDREL_CHECK(dxcc_prefix, offsetof(TContestData, DxccPrefix) == 2588);
VONDREL_CHECK(cq_zone, offsetof(TContestData, CqZone) == 2844);
VONDREL_CHECK(caption_prefix, offsetof(TContestData, CaptionPrefix) == 3868);
VONDREL_CHECK(own_continent, offsetof(TContestData, OwnContinent) == 4124);
VONDREL_CHECK(own_dxcc_prefix, offsetof(TContestData, OwnDxccPrefix) == 4636);
VONDREL_CHECK(slot20, offsetof(TContestData, Slot20) == 5660);
VONDREL_CHECK(plugin_info_size, sizeof(TPluginInfo) == 520);
VONDREL_CHECK(plugin_name, offsetof(TPluginInfo, PluginName) == 0);
VONDREL_CHECK(plugin_value, offsetof(TPluginInfo, PluginValue) == 256);
VONDREL_CHECK(plugin_kind, offsetof(TPluginInfo, PluginKind) == 260);
VONDREL_CHECK(kind_value, offsetof(TPluginInfo, KindValue) == 516);

/* ------------------------------------------------------------------ the six functions */

/* Export names and ordinals, for GetProcAddress. */
#define VONDREL_GRABNUMBER "_GrabNumber"
#define VONDREL_RELEASE "_Release"
#define VONDREL_GETSCORE "_GetScore"
#define VONDREL_ADDQSO "_AddQSO"
#define VONDREL_RUN "_Run"
#define VONDREL_GETINFO "_GetInfo"
#define VONDREL_GRABNUMBER_ORDINAL 1
#define VONDREL_RELEASE_ORDINAL 2
#define VONDREL_GETSCORE_ORDINAL 3
#define VONDREL_ADDQSO_ORDINAL 4
#define VONDREL_RUN_ORDINAL 5
#define VONDREL_GETINFO_ORDINAL 6

/* Writes the value the domestic multiplier list gives for data->MainPrefix into *answer (empty
   when no line matches); without a statistics window *answer stays untouched. */
typedef void(VONDREL_REGISTER *TGrabNumberProc)(const TContestData *data, TShortString *answer);
/* Asks the statistics window to close; it goes when your message loop delivers the request. */
typedef void(VONDREL_REGISTER *TReleaseProc)(void);
/* The points the QSO would earn (1, 2, 5 or 10), -1 for a duplicate, 0 without a window. */
typedef int(VONDREL_REGISTER *TGetScoreProc)(const TContestData *data);
/* Counts the QSO unless it is a duplicate; answers as TGetScoreProc. */
typedef int(VONDREL_REGISTER *TAddQSOProc)(const TContestData *data);
/* Opens (once) and shows the statistics window, re-scores the log; its HWND, or 0. */
typedef void *(VONDREL_REGISTER *TRunProc)(int unused, const TContestData *data);
/* Fills *info with the plug-in's name and kind; works at any time. */
typedef void(VONDREL_REGISTER *TGetInfoProc)(TPluginInfo *info);

/* Any of the six as GetProcAddress (or dlsym) gives it; the helpers below take this type. */
typedef void (*VondrelProc)(void);

/* ------------------------------------------------------------------ calling helpers */

/* The inline-assembly helpers: always with MSVC on 32-bit x86; with another compiler that takes
   MSVC's __asm blocks (clang -fasm-blocks) when VONDREL_MS_ASM is defined. */
#if (defined(_MSC_VER) && defined(_M_IX86)) || (defined(VONDREL_MS_ASM) && defined(__i386__))
#define VONDREL_ASM_HELPERS 1
#endif

#ifdef VONDREL_ASM_HELPERS
/* Put the two arguments in EAX and EDX, call, take EAX. The callee preserves EBX, ESI, EDI and
   EBP and leaves the stack as it was; it may change EAX, ECX and EDX. ECX is named here (it
   carries no third argument) so that a compiler that judges an __asm block by the registers it
   names knows all three change; MSVC assumes so of every block anyway. */
VONDREL_INLINE unsigned long VondrelCall(VondrelProc proc, const void *first, const void *second) {
  unsigned long result;
  __asm {
    mov eax, first
    mov edx, second
    xor ecx, ecx
    call proc
    mov result, eax
  }
  return result;
}
#endif

VONDREL_INLINE void VondrelGrabNumber(VondrelProc proc, const TContestData *data, TShortString *answer) {
#ifdef VONDREL_ASM_HELPERS
  VondrelCall(proc, data, answer);
#else
  VONDREL_CAST(TGrabNumberProc, proc)(data, answer);
#endif
}

VONDREL_INLINE void VondrelRelease(VondrelProc proc) {
#ifdef VONDREL_ASM_HELPERS
  VondrelCall(proc, 0, 0);
#else
  VONDREL_CAST(TReleaseProc, proc)();
#endif
}

VONDREL_INLINE int VondrelGetScore(VondrelProc proc, const TContestData *data) {
#ifdef VONDREL_ASM_HELPERS
  return (int)VondrelCall(proc, data, 0);
#else
  return VONDREL_CAST(TGetScoreProc, proc)(data);
#endif
}

VONDREL_INLINE int VondrelAddQSO(VondrelProc proc, const TContestData *data) {
#ifdef VONDREL_ASM_HELPERS
  return (int)VondrelCall(proc, data, 0);
#else
  return VONDREL_CAST(TAddQSOProc, proc)(data);
#endif
}

/* The statistics window's HWND, or 0. */
VONDREL_INLINE void *VondrelRun(VondrelProc proc, const TContestData *data) {
#ifdef VONDREL_ASM_HELPERS
  return VONDREL_CAST(void *, VondrelCall(proc, 0, data));
#else
  return VONDREL_CAST(TRunProc, proc)(0, data);
#endif
}

VONDREL_INLINE void VondrelGetInfo(VondrelProc proc, TPluginInfo *info) {
#ifdef VONDREL_ASM_HELPERS
  VondrelCall(proc, info, 0);
#else
  VONDREL_CAST(TGetInfoProc, proc)(info);
#endif
}

#ifdef __cplusplus
}
#endif

#endif /* VONDREL_PLUGIN_H */
