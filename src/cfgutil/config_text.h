#pragma once
// Brimlet.Cfg's settings as text, for scripts and set-up tools: one "Name=Value" line per field,
// named as the configuration record names it, in the record's order. Values are in UTF-8 and in
// the forms the field editors show: texts as they are (a control byte as the character the
// screen shows for it, a Ctrl-A as "☺"), toggles YES or NO, BulletinMode SINGLE or MULTI, the
// colours by the colour picker's names, LineType Double or Single, numbers in decimal. The
// file's own banner, which no program reads, is not a setting.
//
// A value is taken with the field editors' checks: a text no longer than its editor's field (or
// the value already stored, which a field may hold longer), the two file names upper-cased, one
// character for StrikeSymbol, SysopSecurity 0 to 65535, MaxMsgLength 1 to 15, a colour the
// picker offers for that field; names and the words of values in any letter case.
#include <optional>
#include <string>
#include <vector>

#include "formats/config_record.h"

namespace brimset {

std::vector<std::string> ConfigAsText(const formats::ConfigRecord& config);

// Applies one "Name=Value" to config. The refusal, one line naming the setting, when it is no
// field's or its value is not one the field takes; config is then unchanged.
std::optional<std::string> SetConfigText(formats::ConfigRecord& config, const std::string& setting);

}  // namespace brimset
