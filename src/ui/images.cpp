/*
 * Supplies the button pictures as text: a string is a row of pixels, a letter is a key into the
 * palette returned with it, and a blank is transparent. The main window's layout puts both
 * pictures into its image list, and the buttons pick them by position.
 */
#include "ui/images.h"

namespace vdx {

// The rows are views of string literals, which live as long as the program, so the image can be
// copied and kept.
TImageList::Image CalculatorImage() {
  return {{
              "  KKKKKKKKKKK   ",
              "  KGGGGGGGGGK   ",
              "  KGDDDDDDDGK   ",
              "  KGDDDDDDDGK   ",
              "  KGGGGGGGGGK   ",
              "  KGWWGWWGRRK   ",
              "  KGWWGWWGRRK   ",
              "  KGGGGGGGGGK   ",
              "  KGWWGWWGWWK   ",
              "  KGWWGWWGWWK   ",
              "  KGGGGGGGGGK   ",
              "  KGWWGWWGWWK   ",
              "  KGWWGWWGWWK   ",
              "  KGGGGGGGGGK   ",
              "  KKKKKKKKKKK   ",
              "                ",
          },
          {{'K', RGBColor(32, 32, 32)},
           {'G', RGBColor(128, 128, 128)},
           {'D', RGBColor(170, 200, 150)},
           {'W', RGBColor(240, 240, 240)},
           {'R', RGBColor(220, 60, 40)}}};
}

// Three overlapping sheets, each two columns left of and two rows below the one behind. Letters
// hold only within their own palette: D is dark green here but a pale green in the calculator.
TImageList::Image GreenSheetsImage() {
  return {{
              "      KKKKKKKKK ",
              "      KLLLLLLLK ",
              "    KKKKKKKKKLK ",
              "    KLLLLLLLKLK ",
              "  KKKKKKKKKLKLK ",
              "  KLLLLLLLKLKLK ",
              "  KLDDDDDLKLKKK ",
              "  KLLLLLLLKLK   ",
              "  KLDDDDDLKKK   ",
              "  KLLLLLLLK     ",
              "  KLDDDDDLK     ",
              "  KLLLLLLLK     ",
              "  KLDDDLLLK     ",
              "  KLLLLLLLK     ",
              "  KKKKKKKKK     ",
              "                ",
          },
          {{'K', RGBColor(0, 80, 0)}, {'L', RGBColor(120, 210, 110)}, {'D', RGBColor(0, 120, 0)}}};
}

}  // namespace vdx
