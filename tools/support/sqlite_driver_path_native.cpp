// Without Windows the driver is a native one and takes the path itself.
#include "support/wine_paths.h"

namespace vdx::support {

std::string SqliteDriverPath(const std::string& path) { return path; }

}  // namespace vdx::support
