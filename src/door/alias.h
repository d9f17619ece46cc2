#pragma once
// The name a saved note is signed with: the caller's BBS alias, an alias picked now, or none
// (the note is then posted under FullName). Asked on the shared prompt line after Y at the
// save prompt.
#include <string>

namespace door {

// Asks the BBS-alias and pick-an-alias questions as the configuration allows and returns the
// note's alias (empty: none). A picked alias is checked against the alias list and SysopName
// for callers below sysop level; an unacceptable one, or an empty answer, gives FullName.
std::string ChooseAlias();

// True when the alias holds a non-empty entry of the list, or equals the sysop's name; letter
// case plays no part in either test.
bool AliasUnacceptable(const std::string& alias);

}  // namespace door
