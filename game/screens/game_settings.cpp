/*
 * Keeps one process-wide copy of the settings, loaded on first use unless it was set before.
 */
#include "game/screens/game_settings.h"

#include <optional>

#include "engine/platform/log.h"

namespace game {
namespace {

std::optional<engine::AppSettings>& stored() {
  static std::optional<engine::AppSettings> settings;
  return settings;
}

}  // namespace

const engine::AppSettings& app_settings() {
  auto& s = stored();
  if (!s) s = engine::load_app_settings(kDefaultSettingsPath, engine::log());
  return *s;
}

void set_app_settings(engine::AppSettings settings) { stored() = std::move(settings); }

// This destroys the stored settings, so a reference obtained from app_settings() must not be used
// afterwards.
void reset_app_settings() { stored().reset(); }

}  // namespace game
