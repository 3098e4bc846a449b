#pragma once
// A program's arguments read one at a time: options (with their values) and operands. What the
// arguments mean is the program's; a missing value, a bad number or an unknown option is a
// Failure of kind BadArguments, with the same words in every program.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "support/failure.h"

namespace vdx::support {

class OptionReader {
 public:
  // args: the arguments, without the program's name (nor a subcommand's). forWhat ends the
  // message about an unknown option (" for check").
  explicit OptionReader(std::span<const std::string> args, std::string forWhat = {})
      : args_(args), forWhat_(std::move(forWhat)) {}

  // Moves on to the next argument; false when there is none left.
  bool Next() { return ++at_ < args_.size(); }
  const std::string& Arg() const { return args_[at_]; }
  bool Is(std::string_view option) const { return Arg() == option; }
  // Whether the argument looks like an option ("-x", "--name"); "-" alone is an operand.
  bool IsOption() const { return Arg().size() > 1 && Arg()[0] == '-'; }

  // The option's value: the argument after it.
  std::string Value();
  // The value as a number of at most maxDigits digits (base's BoundedNumber); else a Failure
  // saying `takes` and the value ("--timeout takes a whole number of seconds, not x").
  long long Number(std::size_t maxDigits, std::string_view takes);
  // A Failure for the option that is none of the program's.
  [[noreturn]] void Unknown() const;

 private:
  std::span<const std::string> args_;
  std::string forWhat_;
  std::size_t at_ = static_cast<std::size_t>(-1);
};

}  // namespace vdx::support
