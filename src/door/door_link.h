#pragma once
// What serves a remote caller's port: the link the sysop named with --link (stdio unless told
// otherwise), opened once the drop file has said the caller is not at the local keyboard.
#include <optional>

#include "platform/caller_charset.h"
#include "platform/link_spec.h"

// Opens the link and attaches it as the caller's FOSSIL port. When it cannot be opened the
// sysop reads why on the local screen and the program ends with exit code 1. A character set
// given with --charset is the caller's, and the choice is said among the start-up lines once
// the link knows it; without one the caller gets code page 437 and nothing is said.
void AttachCallerLink(const plat::LinkSpec& linkSpec,
                      std::optional<plat::CallerCharset> charset = std::nullopt);
