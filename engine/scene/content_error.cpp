/*
 * Formats content errors as single lines and collects them in order. Both add forms end in the one
 * that logs, while append only copies, so errors logged elsewhere are not logged again.
 */
#include "engine/scene/content_error.h"

#include "engine/platform/log.h"

namespace engine {

std::string to_string(const ContentError& e) {
  std::string s = e.file.empty() ? std::string("(content)") : e.file;
  if (e.line > 0) s += ":" + std::to_string(e.line) + ":" + std::to_string(e.column);
  if (!e.object_path.empty()) s += ": " + e.object_path;
  if (!e.field.empty()) s += " [" + e.field + "]";
  return s + ": " + e.message;
}

void log_content_error(const ContentError& error) { log().warning("content: " + to_string(error)); }

void ContentErrors::add(ContentError error) {
  // Logged first, because the move below empties the error's strings.
  log_content_error(error);
  list_.push_back(std::move(error));
}

void ContentErrors::add(std::string file, std::string object_path, std::string field, std::string message) {
  add(ContentError{std::move(file), std::move(object_path), std::move(field), std::move(message)});
}

void ContentErrors::append(const std::vector<ContentError>& more) {
  list_.insert(list_.end(), more.begin(), more.end());
}

}  // namespace engine
