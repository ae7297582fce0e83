#pragma once
// The bench's targets, each met only when every figure that counts for it
// was measured and met: a figure that could not be measured is a miss too,
// so a broken run never reads as a pass.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class Targets {
 public:
  // The targets, in the order they are printed; each starts with no figures.
  explicit Targets(std::vector<std::string> names);
  // One figure of target `name` (one of the names): met, not met, or not measured.
  void count(const std::string& name, std::optional<bool> met, const std::string& figure);
  // Met: every target has figures and all of them were met.
  bool all_met() const;
  // One line a target: "met" or "NOT MET", with the figures that missed.
  void print(std::ostream& out) const;

 private:
  struct Target {
    int figures = 0;
    std::vector<std::string> missed;
  };
  std::vector<std::string> order_;
  std::map<std::string, Target> targets_;
};

// The result cell of a row that counts for a target.
std::string verdict(std::optional<bool> met);

}  // namespace bench
