/*
 * Turns the collected figures into a text table for reading and a JSON document for other
 * programs. The table goes through the figures twice, first to find the column widths and then to
 * print the rows, with values rounded by FormatValue. The JSON keeps up to six significant digits
 * and escapes its strings through JsonString. In both, a figure without a target verdict stays
 * distinct from one that missed its target.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

// Gives fewer decimals as the size grows: 123.4 becomes 123, 12.34 becomes 12.3, 1.234 becomes
// 1.23 and 0.01234 becomes 0.0123. Whole numbers get no decimals.
std::string FormatValue(double value) {
  char text[64];
  double magnitude = std::fabs(value);
  if (magnitude >= 100 || value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f", value);
  else if (magnitude >= 10) std::snprintf(text, sizeof text, "%.1f", value);
  else if (magnitude >= 1) std::snprintf(text, sizeof text, "%.2f", value);
  else std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

namespace {

std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Puts the blanks in front, so that the values line up on the right; text that is too long is not
// cut.
std::string LeftPad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Verdict(const Figure& f) {
  // An unset verdict means there was nothing to judge, which is not the same as false.
  if (!f.met) return "";
  return *f.met ? "ok" : "MISSED";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // The bytes must be unsigned: where char is signed, those from 0x80 up would be negative, pass
  // the test for control characters and be escaped wrongly. As it is, they are copied unchanged.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string Report::Table() const {
  // The starting widths are the lengths of the headings "what", "value", "reference" and "target",
  // so a column is never narrower than its heading.
  std::size_t nameWidth = 4, valueWidth = 5, refWidth = 9, targetWidth = 6;
  for (const Figure& f : figures_) {
    nameWidth = std::max(nameWidth, f.name.size());
    // The extra 1 is the blank between value and unit, and has to match how the row is put
    // together below.
    valueWidth = std::max(valueWidth, FormatValue(f.value).size() + 1 + f.unit.size());
    refWidth = std::max(refWidth, f.reference.size());
    targetWidth = std::max(targetWidth, f.target.size());
  }
  std::string out;
  auto row = [&](const std::string& name, const std::string& value, const std::string& ref,
                 const std::string& target, const std::string& verdict) {
    // Trailing blanks are stripped afterwards, so rows with no verdict or target don't end in
    // padding.
    std::string line = Pad(name, nameWidth) + "  " + LeftPad(value, valueWidth) + "  " +
                       Pad(ref, refWidth) + "  " + Pad(target, targetWidth) + "  " + verdict;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  };
  row("what", "value", "reference", "target", "");
  std::string group;
  for (const Figure& f : figures_) {
    // A heading is printed whenever the group differs from the previous figure's, so a group whose
    // figures aren't added in one run would get its heading again.
    if (f.group != group) {
      group = f.group;
      out += "\n[" + group + "]\n";
    }
    row(f.name, FormatValue(f.value) + " " + f.unit, f.reference, f.target, Verdict(f));
  }
  return out;
}

std::string Report::Json(const std::string& when) const {
  std::string out = "{\n  \"run\": " + JsonString(when) + ",\n  \"figures\": [";
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    const Figure& f = figures_[i];
    char value[64];
    std::snprintf(value, sizeof value, "%.6g", f.value);
    // The comma goes before every entry but the first, which leaves none after the last, as JSON
    // requires.
    out += i ? ",\n" : "\n";
    out += "    {\"group\": " + JsonString(f.group) + ", \"name\": " + JsonString(f.name) +
           ", \"value\": " + value + ", \"unit\": " + JsonString(f.unit) +
           ", \"reference\": " + JsonString(f.reference) + ", \"target\": " + JsonString(f.target) +
           ", \"met\": " + (f.met ? (*f.met ? "true" : "false") : "null") + "}";
  }
  return out + "\n  ]\n}\n";
}

}  // namespace bench
