#pragma once
// The benchmark table: every figure with what it was measured against and its target, printed
// as one table and kept as JSON for tracking.
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string group;  // "idle", "output", ...
  std::string name;   // what was measured
  double value = 0;
  std::string unit;         // "ms", "calls", ...
  std::string reference;    // what it stands against, measured in the same run where it can be
  std::string target;       // the goal, in words ("< 20 ms"); empty when there is none
  std::optional<bool> met;  // whether the target was met; none without a target
};

class Report {
 public:
  void Add(Figure figure) { figures_.push_back(std::move(figure)); }
  const std::vector<Figure>& Figures() const { return figures_; }

  // The table, for the terminal.
  std::string Table() const;
  // The same figures as a JSON document.
  std::string Json(const std::string& when) const;

 private:
  std::vector<Figure> figures_;
};

// A number as the table shows it: three significant figures at most, no exponent.
std::string FormatValue(double value);

}  // namespace bench
