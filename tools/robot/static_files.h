#pragma once
// The pages' style and script, served as files of their own (/static/...), so that the pages
// carry no inline script and the Content-Security-Policy can forbid every script but these.
#include <string_view>

namespace vdx::robot {

struct StaticFile {
  std::string_view Name, Type, Body;
};

// The file of that name, or nullptr.
const StaticFile* FindStaticFile(std::string_view name);

}  // namespace vdx::robot
