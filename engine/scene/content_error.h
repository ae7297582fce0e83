#pragma once
// A problem found in authored content. Content errors never stop a load:
// the wrong part is skipped, the rest is built, and every problem is listed.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;         // the scene, template or catalogue file
  std::string object_path;  // path of names from the file's roots; empty for the file itself
  std::string field;        // "Image.sprite", "rect.pivot", "active", ...; empty when none
  std::string message;
  int line = 0, column = 0;  // for broken JSON; 0 when unknown

  bool operator==(const ContentError&) const = default;
};

// "file: Canvas/Board [Image.sprite]: no asset "x"" — one line for people.
std::string to_string(const ContentError& error);

// Writes the error to the log as a warning.
void log_content_error(const ContentError& error);

// Collects errors and logs each as it is added.
class ContentErrors {
 public:
  void add(ContentError error);
  void add(std::string file, std::string object_path, std::string field, std::string message);
  void append(const std::vector<ContentError>& more);  // already logged elsewhere
  const std::vector<ContentError>& list() const { return list_; }
  std::vector<ContentError> take() { return std::move(list_); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<ContentError> list_;
};

}  // namespace engine
