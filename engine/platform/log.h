#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

std::string_view log_level_name(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::info;
  std::string text;

  bool operator==(const LogLine&) const = default;
};

// Every line is kept in memory so tests can read what the engine said; the
// echo to stderr is for people. Safe to call from the loader thread too.
// A long session must not grow without end, so only the newest
// max_kept_lines are kept.
class Log {
 public:
  static constexpr std::size_t max_kept_lines = 10000;

  explicit Log(bool echo = true) : echo_(echo) {}
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string text) { write(LogLevel::info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::error, std::move(text)); }
  void write(LogLevel level, std::string text);

  void set_echo(bool echo);
  bool echo() const;

  // Lines kept since the last take_lines(), oldest first.
  std::vector<LogLine> lines() const;
  std::vector<LogLine> take_lines();
  // True when a kept line holds `text` anywhere in it.
  bool contains(std::string_view text) const;
  std::size_t count(LogLevel level) const;

 private:
  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  bool echo_;
};

// The process-wide log; echoes to stderr until told otherwise.
Log& log();

}  // namespace engine
