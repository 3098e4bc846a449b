#pragma once
// ADIF 3.1 (.adi) reader.
//
// Fields are <NAME:LENGTH[:TYPE]>DATA with names in any case; LENGTH counts the bytes of DATA,
// which are read exactly, '<' and line breaks included; text between fields is ignored; <EOR>
// ends a record. Fields before <EOH> belong to the header (a file that does not begin with '<'
// has one). The reader makes one pass over the bytes and copies only the fields it uses.
//
// A record with no callsign or no band, and one whose field length runs past the end of the
// bytes, becomes a skip with its line; a last record without <EOR> is kept, with a note.
#include <string_view>

#include "logs/log_record.h"

namespace vdx::logs {

LogRead ReadAdif(std::string_view bytes);

}  // namespace vdx::logs
