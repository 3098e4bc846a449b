// Headless settings: one process-wide store, standing in for the current user's registry hive.
#include <map>

#include "widgets/formstorage.h"
#include "widgets/module_statics.h"

namespace vdx::detail {

namespace {
std::map<Text, Text>& Store() {
  static std::map<Text, Text> s;
  return s;
}
Text Path(const Text& key, const Text& section, const Text& name) {
  // Folding the whole path makes names that differ only in case share one entry.
  return FoldCaseLocale(key + "\\" + section + "\\" + name);
}
}  // namespace

std::optional<Text> ReadSetting(const Text& key, const Text& section, const Text& name) {
  const auto it = Store().find(Path(key, section, name));
  if (it == Store().end()) return std::nullopt;
  return it->second;
}

void WriteSettings(const Text& key, const Text& section, const std::vector<std::pair<Text, Text>>& values) {
  // If two names fold to the same path, the later value wins.
  for (const auto& [name, value] : values) Store()[Path(key, section, name)] = value;
}

TRect FitOnScreen(const TRect& r) { return r; }

// Builds the store now. Function-local statics are destroyed in reverse order of construction, so
// static objects finished after this call can still save from their destructors.
void ConstructSettingsStore() { Store(); }

void ClearSettingsForTesting() { Store().clear(); }

}  // namespace vdx::detail
