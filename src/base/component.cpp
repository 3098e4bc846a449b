#include "base/component.h"

#include <algorithm>

namespace vdx {

TComponent::TComponent(TComponent* owner, Text name) : owner_(owner), name_(std::move(name)) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyAllOwned();
  if (owner_ != nullptr) {
    auto& v = owner_->components_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (c->Name() == name) return c;
  for (TComponent* c : components_)
    if (SameLocaleIgnoringCase(c->Name(), name)) return c;
  return nullptr;
}

bool TComponent::DestroyOwned(const TComponent* c) {
  auto it = std::find_if(owned_.begin(), owned_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == owned_.end()) return false;
  std::unique_ptr<TComponent> doomed = std::move(*it);
  owned_.erase(it);
  doomed.reset();
  return true;
}

void TComponent::AbandonAllOwned() {
  for (auto& p : owned_) static_cast<void>(p.release());
  owned_.clear();
}

void TComponent::DestroyAllOwned() {
  while (!owned_.empty()) {
    std::unique_ptr<TComponent> doomed = std::move(owned_.back());
    owned_.pop_back();
    doomed.reset();
  }
}

}  // namespace vdx
