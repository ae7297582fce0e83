/*
 * Lays out the children of a scroll view's content as pages and brings the content to rest on one
 * of them. The start method finds the scroll view, computes one container position per page, jumps
 * to the starting page and hooks up the buttons. Button clicks and the end of a drag both lead to
 * lerp_to_page, which records a target; update then moves the content towards it frame by frame.
 * The current page index changes as soon as a glide is requested, while during drags and glides
 * the icons follow the page nearest to the content's real position.
 */
#include "game/screens/paged_strip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "game/audio/sound_manager.h"

namespace game {

namespace {

void warn(std::string text) {
  if (engine::Engine* e = engine::Engine::current()) e->log().warning(std::move(text));
}

void play_swipe() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->play_swipe_button_sound();
}

// Gives the icon a sprite at the sprite's own size; an empty place is skipped.
void show_icon(const std::vector<engine::Ref<engine::Image>>& icons, int index,
               const engine::AssetRef<engine::Sprite>& sprite) {
  if (index < 0 || index >= static_cast<int>(icons.size())) return;
  engine::Image* image = icons[static_cast<std::size_t>(index)].get();
  if (!image) return;
  image->sprite = sprite;
  image->set_native_size();
}

}  // namespace

void PagedStrip::describe(engine::TypeBuilder<PagedStrip>& t) {
  t.field("startingPage", &PagedStrip::starting_page)
      .field("fastSwipeThresholdTime", &PagedStrip::fast_swipe_threshold_time)
      .field("fastSwipeThresholdDistance", &PagedStrip::fast_swipe_threshold_distance)
      .field("decelerationRate", &PagedStrip::deceleration_rate)
      .field("prevButton", &PagedStrip::prev_button)
      .field("nextButton", &PagedStrip::next_button)
      .field("unselectedPage", &PagedStrip::unselected_page)
      .field("selectedPage", &PagedStrip::selected_page)
      .field("pageSelectionIcons", &PagedStrip::page_selection_icons)
      .field("disableColor", &PagedStrip::disable_color)
      .field("ActiveColor", &PagedStrip::active_color)
      .operation("SetPagePositions", &PagedStrip::set_page_positions)
      .operation("SetPage", &PagedStrip::set_page)
      .operation("LerpToPage", &PagedStrip::lerp_to_page)
      .operation("InitPageSelection", &PagedStrip::init_page_selection)
      .operation("SetPageSelection", &PagedStrip::set_page_selection)
      .operation("NextScreen", &PagedStrip::next_screen)
      .operation("PreviousScreen", &PagedStrip::previous_screen);
}

void PagedStrip::start() {
  engine::ScrollView* scroll = object().get_component<engine::ScrollView>();
  scroll_rect_component_ = scroll;
  scroll_rect_rect_ = &object();
  // The references are stored before each early return, so without a scroll view or content the
  // other methods see a null container or an empty position list and move nothing.
  if (!scroll) return;
  engine::Object* container = scroll->content.get();
  container_ = container;
  if (!container) return;
  page_count_ = static_cast<std::int32_t>(container->child_count());

  // Only a view that scrolls vertically and not horizontally becomes a column. Both flags on, or
  // both off, gives a row and a warning.
  if (scroll->vertical && !scroll->horizontal) {
    horizontal_ = false;
  } else {
    horizontal_ = true;
    if (scroll->vertical == scroll->horizontal)
      warn("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
  }

  lerp_ = false;
  // Only the next button is disabled here, whatever the starting page; the
  // previous one keeps its authored state until the first glide.
  set_page_button(next_button, false);

  // The order matters: set_page looks up a position that must already be computed, and
  // init_page_selection decides whether icons are shown and fills the list that set_page_selection
  // reads.
  set_page_positions();
  set_page(starting_page);
  init_page_selection();
  if (show_page_selection_) set_page_selection(starting_page);

  // The click handlers hold a Ref and test it on each click, because the button may outlive this
  // component.
  engine::Ref<PagedStrip> self(this);
  if (engine::Object* next = next_button.get())
    if (auto* button = next->get_component<engine::Button>())
      button->add_click_handler([self] {
        if (PagedStrip* s = self.get()) s->next_screen();
      });
  if (engine::Object* prev = prev_button.get())
    if (auto* button = prev->get_component<engine::Button>())
      button->add_click_handler([self] {
        if (PagedStrip* s = self.get()) s->previous_screen();
      });
}

void PagedStrip::update() {
  if (!lerp_) return;
  engine::Object* container = container_.get();
  if (!container) return;
  // Each frame covers a fraction of the remaining distance, so the glide slows as it arrives: a
  // rate of 10 and a frame of 0.02 s cover 0.2 of what is left. The cap at 1 keeps a long frame
  // from overshooting the page.
  float t = std::min(deceleration_rate * world().time().delta, 1.0f);
  container->set_anchored_position(engine::lerp(container->anchored_position(), lerp_to_, t));
  // A squared distance below 0.25 means less than half a unit away. Without this snap the content
  // could keep creeping closer with lerp_ still set. Clearing the velocity stops leftover scroll
  // speed from pushing the content off the page.
  if ((container->anchored_position() - lerp_to_).sqr_length() < 0.25f) {
    container->set_anchored_position(lerp_to_);
    lerp_ = false;
    if (engine::ScrollView* scroll = scroll_rect_component_.get()) scroll->velocity = {};
  }
  if (show_page_selection_) set_page_selection(get_nearest_page());
}

void PagedStrip::set_page_positions() {
  engine::Object* container = container_.get();
  engine::Object* view = scroll_rect_rect_.get();
  if (!container || !view) return;
  // Whole units throughout, halves truncated, so pages sit on whole positions.
  engine::Vec2 size = view->rect().size;
  std::int32_t w = 0, h = 0, offset = 0, containerWidth = 0, containerHeight = 0;
  if (horizontal_) {
    w = static_cast<std::int32_t>(size.x);
    offset = w / 2;
    containerWidth = w * page_count_;
    fast_swipe_threshold_max_limit_ = w;
  } else {
    h = static_cast<std::int32_t>(size.y);
    offset = h / 2;
    containerHeight = h * page_count_;
    fast_swipe_threshold_max_limit_ = h;
  }
  auto f = [](std::int32_t v) { return static_cast<float>(v); };
  container->set_size_delta({f(containerWidth), f(containerHeight)});
  // Half the container size is generally not a page position: three pages 800 wide give 1200 here,
  // while the pages need 800, 0 and -800. A caller therefore follows up with set_page, as start
  // does.
  container->set_anchored_position({f(containerWidth / 2), f(containerHeight / 2)});

  page_positions_.clear();
  // Three pages in a view 800 wide make a container of 2400 with offset 400, so the pages sit at x
  // = -800, 0 and 800 and the stored container positions are the negatives. In a column the sign
  // is flipped, which gives page 0 the largest y.
  for (std::int32_t i = 0; i < page_count_; ++i) {
    engine::Vec2 position = horizontal_ ? engine::Vec2{f(i * w - containerWidth / 2 + offset), 0}
                                        : engine::Vec2{0, -f(i * h - containerHeight / 2 + offset)};
    if (engine::Object* page = container->child(static_cast<std::size_t>(i))) page->set_anchored_position(position);
    // Stored even when the child is null, so an index into this list is still the page number.
    page_positions_.push_back(-position);
  }
}

int PagedStrip::clamp_page(int index) const {
  // Bounding by both the page count and the stored positions lets callers index page_positions_
  // with any result that is not negative. With three pages, -1 becomes 0 and 3 becomes 2.
  int last = std::min(page_count_, static_cast<std::int32_t>(page_positions_.size())) - 1;
  if (last < 0) return -1;  // no pages: nothing to go to
  return std::clamp(index, 0, last);
}

// Jumps without a glide and leaves lerp_, the buttons and the icons as they are.
void PagedStrip::set_page(int aPageIndex) {
  int page = clamp_page(aPageIndex);
  engine::Object* container = container_.get();
  if (page < 0 || !container) return;
  container->set_anchored_position(page_positions_[static_cast<std::size_t>(page)]);
  current_page_ = page;
}

// A request past either end turns into a glide to that end: on the last of three pages next_screen
// asks for 3 and gets 2. As current_page_ is updated at once, a second click during a glide counts
// on from the new target.
void PagedStrip::lerp_to_page(int aPageIndex) {
  int page = clamp_page(aPageIndex);
  if (page < 0) return;
  lerp_to_ = page_positions_[static_cast<std::size_t>(page)];
  lerp_ = true;
  current_page_ = page;
  // The last page is tested first, so a single page counts as the last.
  if (page == page_count_ - 1) {
    set_page_button(next_button, false);
    set_page_button(prev_button, true);
  } else if (page == 0) {
    set_page_button(next_button, true);
    set_page_button(prev_button, false);
  } else {
    set_page_button(next_button, true);
    set_page_button(prev_button, true);
  }
}

// Button and image are looked up separately, so an object with just one of them still gets its
// half of the change.
void PagedStrip::set_page_button(const engine::ObjectRef& button, bool interactable) const {
  engine::Object* o = button.get();
  if (!o) return;
  if (auto* b = o->get_component<engine::Button>()) b->set_interactable(interactable);
  if (auto* image = o->get_component<engine::Image>()) image->color = interactable ? active_color : disable_color;
}

void PagedStrip::init_page_selection() {
  show_page_selection_ = unselected_page.get() != nullptr && selected_page.get() != nullptr;
  if (!show_page_selection_) return;
  engine::Object* icons = page_selection_icons.get();
  if (!icons || static_cast<std::int32_t>(icons->child_count()) != page_count_) {
    warn("Different count of pages and selection icons - will not show page selection");
    show_page_selection_ = false;
    return;
  }
  // -1 means that no icon is marked yet, so the first set_page_selection call has no earlier icon
  // to reset. Icons not yet visited keep the sprite they were authored with.
  previous_page_selection_index_ = -1;
  page_selection_images_.clear();
  std::vector<engine::Object*> children = icons->children();
  // A child without an image still takes a slot, as null, which keeps the slots in step with the
  // page numbers; show_icon skips it later.
  for (std::size_t i = 0; i < children.size(); ++i) {
    engine::Image* image = children[i]->get_component<engine::Image>();
    if (!image) warn("Page selection icon at position " + std::to_string(i) + " is missing Image component");
    page_selection_images_.emplace_back(image);
  }
}

void PagedStrip::set_page_selection(int aPageIndex) {
  // Drags and glides call this again and again, so an unchanged page returns before a sprite is
  // touched.
  if (aPageIndex == previous_page_selection_index_) return;
  if (previous_page_selection_index_ >= 0)
    show_icon(page_selection_images_, previous_page_selection_index_, unselected_page);
  show_icon(page_selection_images_, aPageIndex, selected_page);
  previous_page_selection_index_ = aPageIndex;
}

void PagedStrip::next_screen() {
  play_swipe();
  lerp_to_page(current_page_ + 1);
}

void PagedStrip::previous_screen() {
  play_swipe();
  lerp_to_page(current_page_ - 1);
}

// Compares squared distances, which sort the same way as real ones and need no square root.
// Without a container or positions the answer is the current page.
int PagedStrip::get_nearest_page() {
  engine::Object* container = container_.get();
  if (!container) return current_page_;
  engine::Vec2 at = container->anchored_position();
  int nearest = current_page_;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < page_positions_.size(); ++i) {
    float d = (at - page_positions_[i]).sqr_length();
    if (d < best) {  // strictly: a tie stays with the lower page
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

// Swipes are timed with unscaled time, so a changed time scale does not alter how quick a fast
// swipe has to be.
float PagedStrip::unscaled_now() const { return static_cast<float>(world().time().unscaled_time); }

void PagedStrip::on_begin_drag(const engine::PointerEvent&) {
  lerp_ = false;  // a running glide stops where it is
  // The start time and position are taken at the first on_drag, which recognises itself by this
  // flag being false.
  dragging_ = false;
}

void PagedStrip::on_drag(const engine::PointerEvent&) {
  if (!dragging_) {
    engine::Object* container = container_.get();
    if (!container) return;
    dragging_ = true;
    time_stamp_ = unscaled_now();
    start_position_ = container->anchored_position();
    return;
  }
  if (show_page_selection_) set_page_selection(get_nearest_page());
}

void PagedStrip::on_end_drag(const engine::PointerEvent&) {
  engine::Object* container = container_.get();
  if (!container) return;
  engine::Vec2 at = container->anchored_position();
  // Positive: the content was pushed towards the next page.
  float difference = horizontal_ ? start_position_.x - at.x : at.y - start_position_.y;
  float distance = std::fabs(difference);
  // With limits of 0.3 s and 100 units and a page of 800, a drag of 150 units in 0.2 s turns the
  // page. The same drag in 0.5 s, or a drag of 50 or 900 units, settles on the nearest page.
  if (unscaled_now() - time_stamp_ < fast_swipe_threshold_time &&
      distance > static_cast<float>(fast_swipe_threshold_distance) &&
      distance < static_cast<float>(fast_swipe_threshold_max_limit_)) {
    // From page to page the stored container x falls while y rises, which is why the two axes are
    // subtracted in opposite order above.
    if (difference > 0)
      next_screen();
    else
      previous_screen();
  } else {
    // Calls lerp_to_page directly, so settling on the nearest page does not play the swipe sound.
    lerp_to_page(get_nearest_page());
  }
  dragging_ = false;
}

}  // namespace game
