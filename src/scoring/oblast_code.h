#pragma once
// The oblast code of a received report: the report upper-cased and trimmed must end in U, R and
// two decimal digits; those four characters are the code. (The same answer as searching the
// text for "UR[0-9]{2}$" with "$" matching only at the very end.)
#include <optional>
#include <string_view>

#include "base/text.h"

namespace vdx {

std::optional<Text> OblastCodeOfReport(std::string_view report);

}  // namespace vdx
