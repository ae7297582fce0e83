#pragma once
// The corner's days played: the latest days first, each with its date in
// the grown-up's language and the letters finished on it, read from the
// device's diary (game/state/play_diary.h) each time the list is shown.
// It writes both languages; the menu shows the one chosen.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine {
class Preferences;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct PlayedDay;

// One line of the list: "Thu 24 Dec 2026: ب ت" in English, "الخميس ٢٤ ديسمبر ٢٠٢٦: ب ت"
// in Arabic (with the letters as `letters` writes them, by ordinal - 1).
std::string played_day_line(const PlayedDay& day, bool arabic, const std::vector<std::string>& letters);

class PlayedDaysList : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PlayedDaysList>& t);

  std::vector<std::string> letters;  // by ordinal - 1
  engine::Ref<engine::Text> english;
  engine::Ref<engine::Text> arabic;
  engine::Ref<engine::Text> count_english;  // "12 days played"
  engine::Ref<engine::Text> count_arabic;
  int shown = 5;  // the latest days listed
  std::string none_en = "No day played yet";
  std::string none_ar = "لا أيام لعب بعد";

  void Refresh();
  void on_enable() override { Refresh(); }
};

}  // namespace game
