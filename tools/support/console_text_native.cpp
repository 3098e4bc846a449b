#include "support/console_text.h"

namespace vdx::support {

// A terminal here takes the UTF-8 bytes as they are.
struct ConsoleText::Route {};

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

}  // namespace vdx::support
