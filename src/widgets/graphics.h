#pragma once
// Colours, fonts, rectangles and the canvas that drawing handlers paint on.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vdx {

// 0x00BBGGRR, as the window system keeps colours; system colours have the high byte set.
using TColor = std::uint32_t;
constexpr TColor RGBColor(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clSilver = RGBColor(192, 192, 192);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);
inline constexpr TColor clSystemFlag = 0xFF000000u;
inline constexpr TColor clBtnFace = clSystemFlag | 15u;    // COLOR_BTNFACE
inline constexpr TColor clWindowText = clSystemFlag | 8u;  // COLOR_WINDOWTEXT
inline constexpr TColor clWindow = clSystemFlag | 5u;      // COLOR_WINDOW
inline constexpr TColor clHighlight = clSystemFlag | 13u;  // COLOR_HIGHLIGHT
inline constexpr TColor clHighlightText = clSystemFlag | 14u;

struct TFont {
  Text Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels
  TColor Color = clWindowText;
  bool Bold = false;
  bool operator==(const TFont&) const = default;
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TBrush {
  TColor Color = clWhite;
};

// A drawing surface: a brush, a font and three operations. The window system's canvas draws on
// a device context; this base records what is drawn, which is what tests and headless windows
// need.
class TCanvas {
 public:
  virtual ~TCanvas() = default;
  TBrush Brush;
  TFont Font;

  struct Op {
    enum Kind { Fill, Text } kind;
    TRect rect;
    int x, y;
    vdx::Text text;
    TColor brush;
    TFont font;
  };
  const std::vector<Op>& Ops() const { return ops_; }

  virtual void FillRect(const TRect& r);
  // Width in pixels of the text in the canvas font.
  virtual int TextWidth(std::string_view s);
  virtual void WriteText(int x, int y, std::string_view s);

 private:
  std::vector<Op> ops_;
};

}  // namespace vdx
