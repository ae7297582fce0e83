#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Log;

// Who the application is and where its menu links go, from a small JSON file:
//   {"app_id": "org.example.game", "links": {"follow": "https://..."},
//    "feedback_address": "feedback@example.org"}
// "feedback_address" is optional: older files without it stay valid.
struct AppSettings {
  std::string app_id;
  std::map<std::string, std::string> links;
  std::string feedback_address;  // where players' feedback mail goes; empty when not set

  // Empty when there is no link of that name.
  std::string link(const std::string& name) const;
};

// Never fails: a missing or broken file, or a missing or wrong-typed entry,
// gives empty values and one warning per problem.
AppSettings load_app_settings(const std::filesystem::path& path, Log& log);

}  // namespace engine
