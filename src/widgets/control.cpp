/*
 * Links controls into a tree in which a parent's child list and the child's parent pointer change
 * together in SetParent. Bounds and visibility changes are passed to the peer, and for an aligned
 * control they can make the parent lay out again. A new size runs through Resized, which in a
 * container places the children before the resize handler runs.
 */
#include "widgets/control.h"

#include <algorithm>

namespace vdx {

TControl::TControl(TComponent* owner, Text name) : TComponent(owner, std::move(name)) {}

TControl::~TControl() {
  peer_.reset();
  // The parent's list holds a plain pointer to this control, which would dangle if it stayed
  // there.
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->controls_.push_back(this);
    if (align_ != TAlign::None) parent_->Realign();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  const bool moved = left != left_ || top != top_;
  if (!resized && !moved) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer_) peer_->BoundsChanged();
  if (resized) Resized();
  // Realign calls SetBounds, which can call Realign again; the nested pass finds this child's
  // bounds unchanged and returns early, so the recursion ends.
  if (align_ != TAlign::None && parent_ != nullptr && resized) parent_->Realign();
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (peer_) peer_->BoundsChanged();
  if (parent_ != nullptr && align_ != TAlign::None) parent_->Realign();
}

void TControl::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Invalidate();
}

void TControl::SetCaption(Text c) {
  if (caption_ == c) return;
  caption_ = std::move(c);
  Invalidate();
}

void TControl::Resized() {
  if (OnResize) OnResize(*this);
}

void TControl::NotifySizedTree() {
  Resized();
  // The walk uses a copy of the list, since a resize handler may add or remove children.
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (TControl* c : std::vector<TControl*>(w->Controls())) c->NotifySizedTree();
}

void TControl::CreatePeers() {
  if (!peer_) {
    peer_ = CreatePeer(*this);
    if (peer_) peer_->Attached();
  }
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (TControl* c : w->Controls()) c->CreatePeers();
}

void TControl::DestroyPeers() {
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (TControl* c : w->Controls()) c->DestroyPeers();
  peer_.reset();
}

// Each SetParent(nullptr) removes the child from controls_, which is what ends the loop.
TWinControl::~TWinControl() {
  // Children that outlive this control (members declared before it) lose their parent.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

void TWinControl::Resized() {
  Realign();
  TControl::Resized();
}

void TWinControl::Realign() {
  int top = 0, bottom = ClientHeight();
  const int width = ClientWidth();
  for (TControl* c : controls_) {
    if (!c->Visible()) continue;
    if (c->Align() == TAlign::Top) {
      c->SetBounds(0, top, width, c->Height());
      top += c->Height();
    } else if (c->Align() == TAlign::Bottom) {
      bottom -= c->Height();
      c->SetBounds(0, bottom, width, c->Height());
    }
  }
  // Client children wait until both edges are final: with a client height of 100, a top child of
  // 20 and a bottom one of 30, they get top 20 and height 50.
  for (TControl* c : controls_)
    if (c->Visible() && c->Align() == TAlign::Client) c->SetBounds(0, top, width, std::max(0, bottom - top));
}

}  // namespace vdx
