/*
 * Translates bands, frequencies and modes between ADIF, Cabrillo and the host's own texts.
 * Frequencies pass through whole Hz: DecimalToHz reads decimal text, BandOfHz looks the value up
 * in one constant table, and UnitText writes Hz as decimal text again. A frequency outside the
 * table gets its MHz as band text, which CabrilloFrequencyOfBand can later read back as a number.
 */
#include "logs/band_mode.h"

#include <array>

namespace vdx::logs {
namespace {

struct Band {
  long long lowHz, highHz;
  std::string_view text;      // the host's band text
  std::string_view adifName;  // lower case, as ADIF names the band
  std::string_view cabrillo;  // the Cabrillo frequency field when the log has no frequency
};

constexpr long long kMHz = 1000000;
constexpr long long kKHz = 1000;

// Both limits of a range belong to the band. Ranges do not overlap and texts are distinct, so the
// order of the rows does not matter to the lookups; a new row must keep it so.
constexpr std::array<Band, 29> kBands{{
    {135700, 137800, "0.136", "2190m", "136"},
    {472000, 479000, "0.472", "630m", "472"},
    {501000, 504000, "0.501", "560m", "501"},
    {1800 * kKHz, 2000 * kKHz, "1.8", "160m", "1800"},
    {3500 * kKHz, 4000 * kKHz, "3.5", "80m", "3500"},
    {5060 * kKHz, 5450 * kKHz, "5", "60m", "5060"},
    {7000 * kKHz, 7300 * kKHz, "7", "40m", "7000"},
    {10100 * kKHz, 10150 * kKHz, "10", "30m", "10100"},
    {14000 * kKHz, 14350 * kKHz, "14", "20m", "14000"},
    {18068 * kKHz, 18168 * kKHz, "18", "17m", "18068"},
    {21000 * kKHz, 21450 * kKHz, "21", "15m", "21000"},
    {24890 * kKHz, 24990 * kKHz, "24", "12m", "24890"},
    {28000 * kKHz, 29700 * kKHz, "28", "10m", "28000"},
    {40 * kMHz, 45 * kMHz, "40", "8m", "40000"},
    {50 * kMHz, 54 * kMHz, "50", "6m", "50"},
    {70 * kMHz, 71 * kMHz, "70", "4m", "70"},
    {144 * kMHz, 148 * kMHz, "144", "2m", "144"},
    {222 * kMHz, 225 * kMHz, "222", "1.25m", "222"},
    {420 * kMHz, 450 * kMHz, "432", "70cm", "432"},
    {902 * kMHz, 928 * kMHz, "902", "33cm", "902"},
    {1240 * kMHz, 1300 * kMHz, "1296", "23cm", "1.2G"},
    {2300 * kMHz, 2450 * kMHz, "2304", "13cm", "2.3G"},
    {3300 * kMHz, 3500 * kMHz, "3456", "9cm", "3.4G"},
    {5650 * kMHz, 5925 * kMHz, "5760", "6cm", "5.7G"},
    {10000 * kMHz, 10500 * kMHz, "10368", "3cm", "10G"},
    {24000 * kMHz, 24250 * kMHz, "24192", "1.25cm", "24G"},
    {47000 * kMHz, 47200 * kMHz, "47088", "6mm", "47G"},
    {75500 * kMHz, 81000 * kMHz, "76032", "4mm", "75G"},
    {119980 * kMHz, 123000 * kMHz, "122250", "2.5mm", "122G"},
}};

const Band* FindByText(std::string_view text) {
  for (const Band& b : kBands)
    if (b.text == text) return &b;
  return nullptr;
}

// Hz as a decimal text of `unit` Hz (10^digits) without trailing zeros.
Text UnitText(long long hz, long long unit, size_t digitCount) {
  Text out = std::to_string(hz / unit);
  if (const long long frac = hz % unit; frac != 0) {
    Text digits = std::to_string(frac);
    // The zeros in front carry the value: 7050 Hz in kHz leaves 50, padded to "050" and trimmed to
    // "05", which gives "7.05". The trimming ends because frac is not 0.
    digits.insert(0, digitCount - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

}  // namespace

Text KhzText(long long hz) { return UnitText(hz, kKHz, 3); }

// Integer arithmetic, so nothing is lost to binary rounding: with a unit of 1000000, "14.0255"
// gives whole 14 and fraction 25500, together 14025500. A sign, an exponent or a comma makes the
// text no number, as does a value of zero; ".5" and "5." are numbers.
std::optional<long long> DecimalToHz(std::string_view text, long long unit) {
  const std::string_view t = TrimView(text);
  if (t.empty()) return std::nullopt;
  long long whole = 0, fraction = 0, scale = unit;
  bool dot = false, digits = false;
  for (const char c : t) {
    if (c == '.') {
      if (dot) return std::nullopt;
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!dot) {
        // Checked before multiplying, so whole can pass the limit by one digit at most and whole *
        // unit stays near 10^13, well inside a long long.
        if (whole > 1000000000000LL / unit) return std::nullopt;  // far beyond any radio
        whole = whole * 10 + (c - '0');
      } else if (scale >= 10) {
        // A digit is worth a tenth of the one before it. Digits finer than 1 Hz are dropped, not
        // rounded.
        scale /= 10;
        fraction += (c - '0') * scale;
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  const long long hz = whole * unit + fraction;
  if (hz <= 0) return std::nullopt;
  return hz;
}

Text BandOfHz(long long hz) {
  for (const Band& b : kBands)
    if (hz >= b.lowHz && hz <= b.highHz) return Text(b.text);
  // No band holds it: 27555000 Hz becomes "27.555".
  return UnitText(hz, kMHz, 6);
}

std::optional<Text> BandOfMhzText(std::string_view mhz) {
  const auto hz = DecimalToHz(mhz, kMHz);
  if (!hz) return std::nullopt;
  return BandOfHz(*hz);
}

std::optional<Text> BandOfKhzText(std::string_view khz) {
  const auto hz = DecimalToHz(khz, kKHz);
  if (!hz) return std::nullopt;
  return BandOfHz(*hz);
}

std::optional<Text> BandOfAdifName(std::string_view name) {
  const std::string_view n = TrimView(name);
  for (const Band& b : kBands)
    if (EqualsIgnoringAsciiCase(n, b.adifName)) return Text(b.text);
  return std::nullopt;
}

Text CabrilloFrequencyOfBand(std::string_view band) {
  if (const Band* b = FindByText(band)) return Text(b->cabrillo);
  // A band text that is a frequency of its own: that frequency in kHz. Where those kHz spell a
  // band name above 30 MHz (50 kHz is "50"), a decimal point, which no band name has, keeps them
  // a frequency.
  if (const auto hz = DecimalToHz(band, kMHz)) {
    Text khz = KhzText(*hz);
    if (khz.find('.') == Text::npos && BandOfCabrilloFrequency(khz) != BandOfKhzText(khz)) khz += ".0";
    return khz;
  }
  // Neither a band text of the table nor a positive number.
  return "0";
}

std::optional<Text> BandOfCabrilloFrequency(std::string_view field) {
  const Text f = UpperAscii(TrimControl(field));
  // Names count only for bands from 30 MHz up; below that the field is a frequency in kHz. So
  // "144" is the 2 m band and not 144 kHz, while "14025" matches no name, reads as 14025 kHz and
  // gives "14".
  for (const Band& b : kBands)
    if (b.cabrillo == f && b.lowHz >= 30 * kMHz) return Text(b.text);
  return BandOfKhzText(f);
}

// The submode is the more exact name and wins where there is one: MFSK with submode FT4 gives
// "FT4". A sideband named in either field gives "SSB" instead.
Text ModeOfAdif(std::string_view mode, std::string_view submode) {
  const std::string_view m = TrimView(mode), s = TrimView(submode);
  if (EqualsIgnoringAsciiCase(m, "USB") || EqualsIgnoringAsciiCase(m, "LSB") || EqualsIgnoringAsciiCase(s, "USB") ||
      EqualsIgnoringAsciiCase(s, "LSB"))
    return "SSB";
  return UpperAscii(s.empty() ? m : s);
}

Text ModeOfCabrillo(std::string_view mo) {
  const Text m = UpperAscii(TrimControl(mo));
  if (m == "PH") return "SSB";
  if (m == "RY") return "RTTY";
  return m;
}

// Compares exactly, so the mode must be in upper case, as ModeOfAdif and ModeOfCabrillo return it.
// The way back loses detail: AM becomes "PH", which ModeOfCabrillo reads as "SSB".
Text CabrilloModeOf(std::string_view mode) {
  if (mode == "CW" || mode == "FM") return Text(mode);
  if (mode == "SSB" || mode == "AM") return "PH";
  if (mode == "RTTY") return "RY";
  return "DG";
}

}  // namespace vdx::logs

namespace vdx::logs {

Text CabrilloCategoryBandOf(std::string_view band) {
  // These bands need names of their own, because the table's Cabrillo field holds kHz for them:
  // "14000" where the category is "20M".
  constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kHf{
      {{"1.8", "160M"}, {"3.5", "80M"}, {"7", "40M"}, {"14", "20M"}, {"21", "15M"}, {"28", "10M"}}};
  for (const auto& [text, name] : kHf)
    if (text == band) return Text(name);
  const Band* b = FindByText(band);
  if (b == nullptr || b->lowHz < 50 * kMHz) return {};  // no category names 30, 17 or 12 m
  if (b->text == "50") return "6M";
  if (b->text == "70") return "4M";
  if (b->text == "144") return "2M";
  // From 222 MHz up the category is spelled like the frequency field: "1296" gives "1.2G".
  return Text(b->cabrillo);
}

}  // namespace vdx::logs
