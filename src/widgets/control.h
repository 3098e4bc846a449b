#pragma once
// TControl: a visible component with a parent, bounds, alignment, caption, colour and font.
// TWinControl: a control that holds child controls in child order and lays out aligned ones.
#include <functional>
#include <memory>
#include <vector>

#include "base/component.h"
#include "widgets/graphics.h"
#include "widgets/peer.h"

namespace vdx {

enum class TAlign { None, Top, Bottom, Client };

class TWinControl;

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, Text name);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetWidth(int w) { SetBounds(left_, top_, w, height_); }
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  const Text& Caption() const { return caption_; }
  virtual void SetCaption(Text c);

  TColor Color = clBtnFace;
  TFont Font;
  bool TabStop = false;
  int TabOrder = 0;

  // Peer handling: the whole tree below a form gets its peers when the form's handle is needed.
  ControlPeer* Peer() const { return peer_.get(); }
  void CreatePeers();
  void DestroyPeers();
  std::uintptr_t Handle() const { return peer_ ? peer_->Handle() : 0; }
  void Invalidate() const {
    if (peer_) peer_->StateChanged();
  }
  void Repaint() const {
    if (peer_) peer_->RepaintNow();
  }

  std::function<void(TControl&)> OnResize;
  // Raises the resize event of this control and of every control below it, as a window system
  // does when a window is created and gets its first size.
  void NotifySizedTree();

 protected:
  virtual void Resized();

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::None;
  bool visible_ = true;
  bool enabled_ = true;
  Text caption_;
  std::unique_ptr<ControlPeer> peer_;
};

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  const std::vector<TControl*>& Controls() const { return controls_; }
  // Client area size; the same as the bounds for controls without a frame.
  virtual int ClientWidth() const { return Width(); }
  virtual int ClientHeight() const { return Height(); }
  // Lays out the aligned children: top and bottom first, in child order, then client.
  void Realign();

 protected:
  void Resized() override;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

}  // namespace vdx
