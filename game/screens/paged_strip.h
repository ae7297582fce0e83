#pragma once
// Turns the scroll view on the same object into a paged view: each child of
// the scroll view's content is one page the size of the view. A drag moves
// the content freely; when it ends the content glides to the nearest page,
// or after a short fast swipe to the next or previous one. Optional page
// buttons step through the pages and an optional row of icons marks the
// current one.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_drag_listener.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PagedStrip : public engine::Component, public engine::ScrollDragListener {
 public:
  static void describe(engine::TypeBuilder<PagedStrip>& t);

  // Set in content.
  std::int32_t starting_page = 0;
  float fast_swipe_threshold_time = 0.3f;            // seconds; a fast swipe is shorter
  std::int32_t fast_swipe_threshold_distance = 100;  // canvas units; a fast swipe is longer
  float deceleration_rate = 10;                      // speed of the glide to a page
  engine::ObjectRef prev_button;                     // with a button and an image
  engine::ObjectRef next_button;
  engine::AssetRef<engine::Sprite> unselected_page;
  engine::AssetRef<engine::Sprite> selected_page;
  engine::ObjectRef page_selection_icons;  // one child icon per page, in page order

  // Working state.
  std::int32_t fast_swipe_threshold_max_limit_ = 0;  // one page's width (height when vertical)
  engine::Ref<engine::ScrollView> scroll_rect_component_;
  engine::ObjectRef scroll_rect_rect_;  // this object: the visible page area
  engine::ObjectRef container_;         // the scroll view's content; its children are the pages
  bool horizontal_ = false;
  std::int32_t page_count_ = 0;
  std::int32_t current_page_ = 0;
  bool lerp_ = false;
  engine::Vec2 lerp_to_{};
  std::vector<engine::Vec2> page_positions_;  // container position per page
  bool dragging_ = false;
  float time_stamp_ = 0;  // unscaled time of the first drag event
  engine::Vec2 start_position_{};
  bool show_page_selection_ = false;
  std::int32_t previous_page_selection_index_ = 0;
  std::vector<engine::Ref<engine::Image>> page_selection_images_;
  engine::Color disable_color{0.78f, 0.78f, 0.78f, 0.5f};
  engine::Color active_color{1, 1, 1, 1};

  void start() override;
  void update() override;

  void set_page_positions();
  void set_page(int aPageIndex);
  void lerp_to_page(int aPageIndex);
  void init_page_selection();
  void set_page_selection(int aPageIndex);
  void next_screen();
  void previous_screen();
  int get_nearest_page();

  void on_begin_drag(const engine::PointerEvent&) override;
  void on_drag(const engine::PointerEvent&) override;
  void on_end_drag(const engine::PointerEvent&) override;

 private:
  int clamp_page(int index) const;
  void set_page_button(const engine::ObjectRef& button, bool interactable) const;
  float unscaled_now() const;
};

}  // namespace game
