#pragma once
// Action, action list and image list.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/component.h"
#include "widgets/graphics.h"

namespace vdx {

class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}
  int Width = 16;
  int Height = 16;
  // One image: rows of pixels as characters, each looked up in the palette; ' ' is transparent.
  struct Image {
    std::vector<std::string_view> Rows;
    std::vector<std::pair<char, TColor>> Palette;
  };
  std::vector<Image> Images;
};

class TActionList : public TComponent {
 public:
  TActionList(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}
  TImageList* Images = nullptr;
};

class TAction : public TComponent {
 public:
  TAction(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}
  Text Caption;
  bool Enabled = true;
  TActionList* ActionList = nullptr;
  // Runs the execute handler while the action is enabled; true when it ran.
  bool Execute() {
    if (!Enabled || !OnExecute) return false;
    OnExecute(*this);
    return true;
  }
  std::function<void(TComponent& sender)> OnExecute;
};

}  // namespace vdx
