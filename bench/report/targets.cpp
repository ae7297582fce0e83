/*
 * Tallies figures per target and judges each target by its misses. The constructor gives every
 * name in order_ an entry in targets_, which print relies on when it looks names up with at();
 * order_ keeps the printing sequence that the sorted map would lose.
 */
#include "bench/report/targets.h"

namespace bench {

Targets::Targets(std::vector<std::string> names) : order_(std::move(names)) {
  for (const std::string& n : order_) targets_[n];
}

void Targets::count(const std::string& name, std::optional<bool> met, const std::string& figure) {
  auto it = targets_.find(name);
  // An unknown name is ignored, so the set of targets stays as constructed.
  if (it == targets_.end()) return;
  ++it->second.figures;
  if (!met)
    it->second.missed.push_back(figure + " (not measured)");
  else if (!*met)
    it->second.missed.push_back(figure);
}

bool Targets::all_met() const {
  for (const auto& [name, t] : targets_)
    if (t.figures == 0 || !t.missed.empty()) return false;
  return true;
}

void Targets::print(std::ostream& out) const {
  for (const std::string& name : order_) {
    const Target& t = targets_.at(name);
    const bool met = t.figures > 0 && t.missed.empty();
    out << (met ? "  met      " : "  NOT MET  ") << name;
    if (t.figures == 0) out << ": nothing measured";
    for (std::size_t i = 0; i < t.missed.size(); ++i) out << (i == 0 ? ": " : "; ") << t.missed[i];
    out << "\n";
  }
}

std::string verdict(std::optional<bool> met) { return !met ? "no data" : *met ? "met" : "NOT MET"; }

}  // namespace bench
