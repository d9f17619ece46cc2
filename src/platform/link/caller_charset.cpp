/*
 * Translates between character set names and CallerCharset, and recognises the names that clients
 * and locales use. Names are lowered first, so letter case does not matter; NamesUtf8() searches
 * within the name, while the other lookups need the whole of it.
 */
#include "platform/link/caller_charset.h"

#include <cctype>

namespace plat {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // A char above 7Fh may be negative, which std::tolower does not accept, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<CallerCharset> ParseCallerCharset(std::string_view text) {
  std::string name = Lower(text);
  if (name == "cp437") return CallerCharset::kCp437;
  if (name == "utf8" || name == "utf-8") return CallerCharset::kUtf8;
  if (name == "auto") return CallerCharset::kAuto;
  if (name == "board") return CallerCharset::kBoard;
  return std::nullopt;
}

std::string CallerCharsetName(CallerCharset charset) {
  switch (charset) {
    case CallerCharset::kCp437: return "CP437";
    case CallerCharset::kUtf8: return "UTF-8";
    case CallerCharset::kBoard: return "board";
    // Leaving the switch here gives a value outside the enumeration a name too.
    case CallerCharset::kAuto: break;
  }
  return "auto";
}

bool NamesUtf8(std::string_view name) {
  std::string lower = Lower(name);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

bool NamesCp437(std::string_view name) {
  std::string lower = Lower(name);
  return lower == "ibm437" || lower == "cp437" || lower == "437" || lower == "cspc8codepage437";
}

}  // namespace plat
