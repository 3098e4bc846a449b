#include "support/option_reader.h"

#include "base/text.h"

namespace vdx::support {

std::string OptionReader::Value() {
  if (at_ + 1 >= args_.size()) throw Failure("option " + Arg() + " needs a value", FailureKind::BadArguments);
  return args_[++at_];
}

long long OptionReader::Number(std::size_t maxDigits, std::string_view takes) {
  const std::string option = Arg();
  const std::string v = Value();
  const std::optional<long long> n = BoundedNumber(v, maxDigits);
  if (!n) throw Failure(option + " " + std::string(takes) + ", not " + v, FailureKind::BadArguments);
  return *n;
}

void OptionReader::Unknown() const { throw Failure("unknown option " + Arg() + forWhat_, FailureKind::BadArguments); }

}  // namespace vdx::support
