#pragma once
// TComponent: owner, name and tag. An owner frees what it owns: components that are members of
// their owner go with it by C++ rules; components created at run time (windows) are held here.
#include <memory>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vdx {

class TComponent {
 public:
  TComponent(TComponent* owner, Text name);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const Text& Name() const { return name_; }
  int Tag = 0;

  // The owned component of that name, ignoring case, or nullptr.
  TComponent* FindComponent(std::string_view name) const;
  const std::vector<TComponent*>& Components() const { return components_; }

  // Creates a component owned (and freed) by this one.
  template <typename T, typename... Args>
  T& CreateOwned(Args&&... args) {
    auto p = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& ref = *p;
    owned_.push_back(std::move(p));
    return ref;
  }
  // Frees a component created by CreateOwned; false when this one does not own it.
  bool DestroyOwned(const TComponent* c);
  // Lets go of every run-time created component without freeing it: at process exit the
  // system reclaims everything, and window calls are no longer safe.
  void AbandonAllOwned();

 protected:
  // Frees every component created by CreateOwned, last first.
  void DestroyAllOwned();

 private:
  TComponent* owner_;
  Text name_;
  std::vector<TComponent*> components_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};

}  // namespace vdx
