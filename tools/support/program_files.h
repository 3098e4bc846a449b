#pragma once
// What a program of this tree knows about itself on either system: its command line and its own
// folder, both as UTF-8, and where the data files it ships with (the country file, the domestic
// multiplier list) are looked for when none is named on its command line.
//
// Paths are UTF-8 throughout the tools; only the system calls see another form (UTF-16 on
// Windows), so that a folder named outside the ANSI code page works.
#include <string>
#include <vector>

#include "logs/cty_dat.h"

namespace vdx::support {

// The arguments after the program's name. Natively argv as given; on Windows the UTF-16 command
// line converted, since argv there is in the ANSI code page and has lost what it cannot hold.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The running program's folder, with a trailing separator.
std::string ProgramFolder();

// The places a cty.dat is looked for, in order: beside the program first, then the system's
// place (natively the installed tree's share folder and Debian's hamradio-files; on Windows
// beside the program only).
std::vector<std::string> CtyDatPlaces();
// The first of them that holds a file, or empty.
std::string FindCtyDat();
// Why there is none and what to do, worded for this system.
std::string NoCtyDatText();
// The file a user named, or else the one found by FindCtyDat; raises logs::CtyError (with
// NoCtyDatText() when there is none).
logs::CtyDat LoadCtyDat(const std::string& named);
// For --version: "cty.dat: PATH (file of YYYY-MM-DD)", the one found by default and its file's
// date (cty.dat names no version of its own), or "cty.dat: none" with NoCtyDatText().
std::string CtyDatLine();

// The places of the domestic multiplier list, in order: Plugins/Vondrel.DOM beside the program
// (as a logger keeps it), natively also in the installed tree's share folder.
std::vector<std::string> DomListPlaces();

// A text of the ANSI code page (what the plug-in's records hold) from UTF-8; natively the same.
std::string AnsiFromUtf8(const std::string& utf8);

}  // namespace vdx::support
