#include "widgets/graphics.h"

namespace vdx {

void TCanvas::FillRect(const TRect& r) { ops_.push_back({Op::Fill, r, 0, 0, {}, Brush.Color, Font}); }

// Headless text metrics: a fixed advance per character, in proportion to the font height.
int TCanvas::TextWidth(std::string_view s) {
  const int h = Font.Height < 0 ? -Font.Height : Font.Height;
  const int advance = h <= 0 ? 6 : (h * 6 + 5) / 11;
  return static_cast<int>(s.size()) * advance;
}

void TCanvas::WriteText(int x, int y, std::string_view s) {
  ops_.push_back({Op::Text, {}, x, y, vdx::Text(s), Brush.Color, Font});
}

}  // namespace vdx
