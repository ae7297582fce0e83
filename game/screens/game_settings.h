#pragma once
// The application's settings as the screens use them: its identifier (for
// the store page), the two menu links and the feedback address. The app
// loads them at start-up and hands them over here; tests set them directly.
#include <string>

#include "engine/platform/app_identity.h"

namespace game {

// Read when nothing was set (relative to the working folder).
inline constexpr const char* kDefaultSettingsPath = "content/settings.json";

// Names of the two menu links in the settings' "links".
inline constexpr const char* kOpenUrlLink = "open_url";
inline constexpr const char* kFollowUsLink = "follow_us";

// The settings set last; when none were set, those of kDefaultSettingsPath,
// read once on first use (a missing file gives empty values and a warning).
const engine::AppSettings& app_settings();
void set_app_settings(engine::AppSettings settings);
// Forgets what was set, so the next use reads the default file again.
void reset_app_settings();

}  // namespace game
