/*
 * Keeps the engine's messages in a bounded queue and can echo them to stderr as they arrive.
 * Writers add at the back under one mutex, which also guards the echo flag. Readers get copies of
 * the lines or answers about them, never references into the queue, so a result stays usable while
 * other threads write.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <iterator>

namespace engine {

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "unknown";
}

void Log::write(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  if (echo_) {
    std::string_view name = log_level_name(level);
    // One fprintf per line so lines from two threads do not interleave.
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), text.c_str());
  }
  if (lines_.size() == max_kept_lines) lines_.pop_front();
  lines_.push_back(LogLine{level, std::move(text)});
}

void Log::set_echo(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

bool Log::echo() const {
  std::lock_guard lock(mutex_);
  return echo_;
}

std::vector<LogLine> Log::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::vector<LogLine> Log::take_lines() {
  std::lock_guard lock(mutex_);
  // The texts are moved, not copied; clear() then removes the emptied entries under the same lock,
  // so no line is lost or taken twice.
  std::vector<LogLine> taken(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
  lines_.clear();
  return taken;
}

bool Log::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : lines_) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t Log::count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const LogLine& line : lines_) {
    if (line.level == level) ++n;
  }
  return n;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace engine
