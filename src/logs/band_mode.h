#pragma once
// Band and mode texts of the host, from what log files carry.
//
// The nine HF bands of the band table get their texts by frequency range ("14" for 14.000 to
// 14.350 MHz). The other amateur bands get one text each too ("50" for 50 to 54 MHz, "144" for
// 144 to 148 MHz), so that all QSOs on one band share a band text: duplicates and multipliers are
// counted per band, never per frequency. A frequency on no amateur band keeps its own MHz text.
#include <optional>
#include <string_view>

#include "base/text.h"

namespace vdx::logs {

// Hz as a decimal kHz text without trailing zeros: 14025500 -> "14025.5".
Text KhzText(long long hz);
// Band text of a frequency in Hz.
Text BandOfHz(long long hz);
// A decimal number of units (1000000 for MHz, 1000 for kHz) in whole Hz, digits below 1 Hz cut;
// nullopt when the text is no positive number with at most one '.'.
std::optional<long long> DecimalToHz(std::string_view text, long long unit);
// Band text of a decimal MHz text ("14.025"); nullopt when the text is no positive number.
std::optional<Text> BandOfMhzText(std::string_view mhz);
// Band text of a decimal kHz text ("14025"); nullopt when the text is no positive number.
std::optional<Text> BandOfKhzText(std::string_view khz);
// Band text of an ADIF band name ("20m", any case); nullopt for a name ADIF does not define.
std::optional<Text> BandOfAdifName(std::string_view name);
// The kHz a Cabrillo QSO line gives for a band text when the log has no frequency: the band's
// lower edge for the HF bands, the band's Cabrillo name above 30 MHz ("50", "144", "1.2G").
Text CabrilloFrequencyOfBand(std::string_view band);
// Band text of a Cabrillo frequency field: kHz for HF, or a band name ("50", "144", "1.2G").
std::optional<Text> BandOfCabrilloFrequency(std::string_view field);

// Mode text of an ADIF MODE and SUBMODE: USB or LSB in either make SSB; otherwise the SUBMODE
// where there is one (FT4 under MFSK is FT4), else the MODE, upper-cased.
Text ModeOfAdif(std::string_view mode, std::string_view submode);
// Mode text of a Cabrillo mode field: CW, PH (SSB), RY (RTTY), FM, DG; anything else upper-cased.
Text ModeOfCabrillo(std::string_view mo);
// The Cabrillo mode field of a mode text: AM is phone (PH) as SSB is; DG for every mode
// Cabrillo has no name for.
Text CabrilloModeOf(std::string_view mode);
// The CATEGORY-BAND name of a band text ("14" -> "20M", "144" -> "2M"); empty for a band that
// has none (the WARC bands, a frequency of its own).
Text CabrilloCategoryBandOf(std::string_view band);

}  // namespace vdx::logs
