#include "widgets/formstorage.h"

#include "widgets/application.h"
#include "base/files.h"

namespace vdx {

namespace {
// A stored coordinate or size. The registry may hold any text: a value no screen has (window
// coordinates stay within 16 bits) counts as none, so that the placement's sums cannot overflow.
int ToCoordinate(const std::optional<Text>& t, int fallback) {
  long long v = 0;
  if (!t || !TryTextToInt(*t, v) || v < -32768 || v > 32767) return fallback;
  return static_cast<int>(v);
}
}  // namespace

TFormStorage::TFormStorage(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}

TFormStorage::~TFormStorage() {
  if (form_ != nullptr) form_->RemovePlacementHook(this);
}

void TFormStorage::Attach(TForm& form, Text section) {
  form_ = &form;
  section_ = std::move(section);
  form.AddPlacementHook(this);
}

Text TFormStorage::KeyPath() const { return "Software\\" + HostExecutableBaseName(); }

Text TFormStorage::StoredValue(std::string_view name) const {
  for (const auto& [n, v] : values_)
    if (SameLocaleIgnoringCase(n, name)) return v;
  return {};
}

void TFormStorage::SetStoredValue(std::string_view name, Text value) {
  auto entry = values_.end();
  for (auto it = values_.begin(); it != values_.end() && entry == values_.end(); ++it)
    if (it->first == name) entry = it;
  for (auto it = values_.begin(); it != values_.end() && entry == values_.end(); ++it)
    if (SameLocaleIgnoringCase(it->first, name)) entry = it;
  if (entry == values_.end()) {
    values_.emplace_back(Text(name), std::move(value));
    entry = std::prev(values_.end());
  } else if (entry->second == value) {
    return;
  } else {
    entry->second = std::move(value);
  }
  if (shown_ && form_ != nullptr && !form_->Busy()) WriteValue(entry->first, entry->second);
}

void TFormStorage::WriteValue(const Text& name, const Text& value) {
  // A failing store is shown like any other error; the caller (a band selection) goes on.
  Application.RunHandler([&] { detail::WriteSettings(KeyPath(), section_, {{name, value}}); });
}

void TFormStorage::RestorePlacement() {
  const Text key = KeyPath();
  for (auto& [n, v] : values_)
    if (auto stored = detail::ReadSetting(key, section_, n)) v = *stored;
  if (form_ == nullptr) return;
  if (StorePosition) {
    const auto left = detail::ReadSetting(key, section_, "Left");
    const auto top = detail::ReadSetting(key, section_, "Top");
    if (left && top) {
      TRect r{ToCoordinate(left, form_->Left()), ToCoordinate(top, form_->Top()), 0, 0};
      // A fixed-size window keeps its designed size; a sizeable one takes the stored size.
      int w = form_->Width(), h = form_->Height();
      if (form_->BorderStyle == TBorderStyle::Sizeable) {
        w = std::max(60, ToCoordinate(detail::ReadSetting(key, section_, "Width"), w));
        h = std::max(40, ToCoordinate(detail::ReadSetting(key, section_, "Height"), h));
      }
      r.Right = r.Left + w;
      r.Bottom = r.Top + h;
      r = detail::FitOnScreen(r);
      form_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
  }
  // A window kept minimized comes back in normal state, so the operator sees it: the stored
  // state is written for the record, never read back.
  if (StoreState) form_->SetWindowState(TWindowState::Normal);
}

void TFormStorage::SavePlacement() {
  std::vector<std::pair<Text, Text>> settings;
  if (form_ != nullptr) {
    if (StorePosition) {
      settings.emplace_back("Left", IntToText(form_->Left()));
      settings.emplace_back("Top", IntToText(form_->Top()));
      settings.emplace_back("Width", IntToText(form_->Width()));
      settings.emplace_back("Height", IntToText(form_->Height()));
    }
    if (StoreState) settings.emplace_back("State", form_->WindowState() == TWindowState::Minimized ? "1" : "0");
  }
  settings.insert(settings.end(), values_.begin(), values_.end());
  detail::WriteSettings(KeyPath(), section_, settings);
}

void TFormStorage::RestoreBeforeShow() {
  shown_ = true;
  saved_ = false;
  RestorePlacement();
}

void TFormStorage::SaveOnClose() {
  if (!shown_) return;
  SavePlacement();
  saved_ = true;
}

void TFormStorage::SaveOnChange() {
  if (shown_) SavePlacement();
}

void TFormStorage::SaveOnDestroy() {
  if (!shown_ || saved_) return;
  SavePlacement();
  saved_ = true;
}

}  // namespace vdx
