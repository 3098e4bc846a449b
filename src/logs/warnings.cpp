#include "logs/warnings.h"

#include <array>

namespace vdx::logs {

namespace {

using enum WarningCode;

// In the order of the codes.
constexpr std::array<WarningText, 15> kTexts{{
    {LastRecordWithoutEor, "a last record without <EOR>", "a last record without <EOR>", true},
    {HeaderWithoutEoh, "a header without <EOH>", "a header without <EOH>", true},
    {NotCabrilloTag, "lines that are no Cabrillo tag", "line that is no Cabrillo tag", false},
    {NoContestBand, "band texts that are no contest band", "band text that is no contest band", false},
    {UnknownCall, "callsigns cty.dat does not know", "callsign cty.dat does not know", false},
    {NoCountry, "QSOs with an empty DXCC prefix or continent", "QSO with an empty DXCC prefix or continent", false},
    {UnknownOblast, "oblast codes the domestic list does not hold", "oblast code the domestic list does not hold",
     false},
    {UnknownOwnCall, "an own callsign cty.dat does not know", "an own callsign cty.dat does not know", true},
    {NoOwnCallInLog, "no own callsign in the log (--own-call): the own station is taken as UR in EU",
     "no own callsign in the log (--own-call): the own station is taken as UR in EU", true},
    {NoOwnStationInTable,
     "no own station kept with the log table (import keeps it; or --own-call): the own station is taken as UR in EU",
     "no own station kept with the log table (import keeps it; or --own-call): the own station is taken as UR in EU",
     true},
    {NoOwnCallToKeep,
     "no own callsign in the log (--own-call): none kept with the table, which then scores as a UR station in EU",
     "no own callsign in the log (--own-call): none kept with the table, which then scores as a UR station in EU",
     true},
    {NoSentExchange, "QSOs with no sent exchange, written '-' (--sent-exchange TEXT gives it)",
     "QSO with no sent exchange, written '-' (--sent-exchange TEXT gives it)", false},
    {LeftOutOfCabrillo, "QSOs left out of the Cabrillo file, which needs a date and time",
     "QSO left out of the Cabrillo file, which needs a date and time", false},
    {HeaderLacksTags, "the Cabrillo header has no {}, which contest robots ask for (--header FILE gives them)",
     "the Cabrillo header has no {}, which contest robots ask for (--header FILE gives them)", true},
    {OtherwiseInCabrillo, "QSOs that score otherwise as written in Cabrillo, which cannot keep what told them apart",
     "QSO that scores otherwise as written in Cabrillo, which cannot keep what told it apart", false},
}};

constexpr bool InCodeOrder() {
  for (size_t i = 0; i < kTexts.size(); ++i)
    if (static_cast<size_t>(kTexts[i].Code) != i) return false;
  return true;
}
static_assert(InCodeOrder(), "kTexts is indexed by code");
static_assert(kTexts.size() == static_cast<size_t>(OtherwiseInCabrillo) + 1, "a text for every code");

Text Filled(std::string_view text, std::string_view detail) {
  const size_t at = text.find("{}");
  if (at == std::string_view::npos) return Text(text);
  Text out(text.substr(0, at));
  out.append(detail).append(text.substr(at + 2));
  return out;
}

}  // namespace

const WarningText& TextOf(WarningCode code) { return kTexts[static_cast<size_t>(code)]; }

Text KindText(WarningCode code, std::string_view detail) { return Filled(TextOf(code).Plural, detail); }

Text SingularText(WarningCode code, std::string_view detail) { return Filled(TextOf(code).Singular, detail); }

}  // namespace vdx::logs
