#pragma once
// The control mode: automated play over a pipe. One command per line in,
// one JSON object per line out, always {"ok": true|false, ...}; a command
// that is wrong in any way is refused with {"ok": false, "error": ...} and
// changes nothing. The protocol is described in the README.
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harness/harness.h"

namespace engine {
class Engine;
class OffscreenTarget;
}  // namespace engine

namespace app {

class ControlSession {
 public:
  // Frame counts above this are refused, so one typo cannot hang the run.
  static constexpr int kMaxFrames = 100000;
  // Canvas coordinates beyond this are refused.
  static constexpr float kMaxCoordinate = 1e6f;
  static constexpr int kDragSteps = 10;

  explicit ControlSession(engine::Engine& engine);
  ~ControlSession();
  ControlSession(const ControlSession&) = delete;
  ControlSession& operator=(const ControlSession&) = delete;

  // One command line: the verb's handler answers it.
  nlohmann::json handle(std::string_view line);
  // True once `quit` was answered.
  bool finished() const { return finished_; }

 private:
  struct Command;
  using Handler = nlohmann::json (ControlSession::*)(const Command&);
  struct Verb {
    std::string_view name;
    Handler handle;
  };
  // Every verb with its handler.
  static const Verb kVerbs[];
  static std::string verb_list();

  nlohmann::json frames(const Command& c);
  nlohmann::json seconds(const Command& c);
  nlohmann::json point(const Command& c);
  nlohmann::json release(const Command& c);
  nlohmann::json tap(const Command& c);
  nlohmann::json drag(const Command& c);
  nlohmann::json where(const Command& c);
  nlohmann::json key(const Command& c);
  nlohmann::json screenshot_command(const Command& c);
  nlohmann::json state(const Command& c);
  nlohmann::json prefs(const Command& c);
  nlohmann::json loads(const Command& c);
  nlohmann::json quit(const Command& c);

  nlohmann::json done();
  nlohmann::json screenshot(const std::string& file);

  engine::Engine& engine_;
  engine::Harness harness_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  bool finished_ = false;
};

// Answers commands from `in` on `out` until `quit` or the end of the input;
// returns the exit code.
int run_control(engine::Engine& engine, std::istream& in, std::ostream& out);

}  // namespace app
