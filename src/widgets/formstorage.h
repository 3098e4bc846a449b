#pragma once
// TFormStorage: keeps a form's placement and a collection of named stored values, persisted
// under the current user's settings in "Software\" + host executable name + "\" + section
// (the registry on Windows; a process-wide store headless). Restored before the form's show
// handler. Once the form has been shown, saved when it changes (a stored value set to a new
// text, the window come to rest after a move or resize), when its close is granted and when it
// is destroyed: a host that ends its process without destroying the window loses nothing.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "widgets/form.h"

namespace vdx {

class TFormStorage : public TComponent, private FormPlacementHook {
 public:
  TFormStorage(TComponent* owner, Text name);
  ~TFormStorage() override;

  void Attach(TForm& form, Text section);
  bool StorePosition = true;
  bool StoreState = true;

  // Stored values: found by name ignoring case, kept as text. A new text of a shown form's value
  // is written at once, or, while the form is busy (a re-score selects a band per row), once
  // when the form is no longer busy.
  Text StoredValue(std::string_view name) const;
  void SetStoredValue(std::string_view name, Text value);

  // The settings key: "Software\<host>" and the section under it.
  Text KeyPath() const;

 private:
  void RestorePlacement();
  void SavePlacement();
  void RestoreBeforeShow() override;
  void SaveOnClose() override;
  void SaveOnDestroy() override;
  void SaveOnChange() override;
  void WriteValue(const Text& name, const Text& value);

  TForm* form_ = nullptr;
  Text section_;
  bool shown_ = false;
  bool saved_ = false;
  std::vector<std::pair<Text, Text>> values_;
};

// The persistent store behind form storage, one implementation per build.
namespace detail {
std::optional<Text> ReadSetting(const Text& key, const Text& section, const Text& name);
// Writes each (name, value) of the section, in order, with the section's key opened once.
void WriteSettings(const Text& key, const Text& section, const std::vector<std::pair<Text, Text>>& values);
// Moves a window rectangle back onto a screen when it lies off every screen.
TRect FitOnScreen(const TRect& r);
// Headless store only: forget everything (a fresh user profile).
void ClearSettingsForTesting();
}  // namespace detail

}  // namespace vdx
