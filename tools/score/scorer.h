#pragma once
// vondrel-score as a function: what the program does with its arguments, written to the two
// streams given; returns the exit status (failure.h). Any failure is one line on err, and so is
// output that could not be written.
#include <cstdio>

namespace vdx::score {

// argv: the program name, then the arguments as UTF-8 (every path of the tools is UTF-8).
int RunScorer(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace vdx::score
