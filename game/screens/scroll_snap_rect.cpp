/*
 * Works out a content position for each page and then moves the content between those positions.
 * On start the pages are laid out first, then the starting page is placed, then the icons and
 * button clicks are set up. Page clicks and finished drags both end in LerpToPage, which stores a
 * target and raises _lerp; update then carries the content there frame by frame. _currentPage
 * changes when a glide begins, not when it lands, while GetNearestPage judges by where the content
 * is at that moment.
 */
#include "game/screens/scroll_snap_rect.h"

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
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayswipeBtnSound();
}

// Gives the icon a sprite at the sprite's own size; an empty place is skipped.
void show_icon(const std::vector<engine::Ref<engine::Image>>& icons, int index,
               const engine::AssetRef<engine::Sprite>& sprite) {
  if (index < 0 || index >= static_cast<int>(icons.size())) return;
  engine::Image* image = icons[static_cast<std::size_t>(index)].get();
  if (!image) return;
  image->sprite = sprite;
  // Comes after the sprite is assigned, because the size is taken from the sprite the image holds.
  image->set_native_size();
}

}  // namespace

void ScrollSnapRect::describe(engine::TypeBuilder<ScrollSnapRect>& t) {
  t.field("startingPage", &ScrollSnapRect::startingPage)
      .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
      .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
      .field("decelerationRate", &ScrollSnapRect::decelerationRate)
      .field("prevButton", &ScrollSnapRect::prevButton)
      .field("nextButton", &ScrollSnapRect::nextButton)
      .field("unselectedPage", &ScrollSnapRect::unselectedPage)
      .field("selectedPage", &ScrollSnapRect::selectedPage)
      .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons)
      .field("disableColor", &ScrollSnapRect::disableColor)
      .field("ActiveColor", &ScrollSnapRect::ActiveColor)
      .operation("SetPagePositions", &ScrollSnapRect::SetPagePositions)
      .operation("SetPage", &ScrollSnapRect::SetPage)
      .operation("LerpToPage", &ScrollSnapRect::LerpToPage)
      .operation("InitPageSelection", &ScrollSnapRect::InitPageSelection)
      .operation("SetPageSelection", &ScrollSnapRect::SetPageSelection)
      .operation("NextScreen", &ScrollSnapRect::NextScreen)
      .operation("PreviousScreen", &ScrollSnapRect::PreviousScreen);
}

// Without a scroll view or content it returns early: the page count stays 0, no click handlers are
// added and update has nothing to glide.
void ScrollSnapRect::start() {
  engine::ScrollView* scroll = object().get_component<engine::ScrollView>();
  _scrollRectComponent = scroll;
  _scrollRectRect = &object();
  if (!scroll) return;
  engine::Object* container = scroll->content.get();
  _container = container;
  if (!container) return;
  _pageCount = static_cast<std::int32_t>(container->child_count());

  // Vertical paging needs vertical on and horizontal off. Both on or both off counts as unclear
  // and falls back to horizontal with a warning.
  if (scroll->vertical && !scroll->horizontal) {
    _horizontal = false;
  } else {
    _horizontal = true;
    if (scroll->vertical == scroll->horizontal)
      warn("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
  }

  _lerp = false;
  // Only the next button is disabled here, whatever the starting page; the
  // previous one keeps its authored state until the first glide.
  set_page_button(nextButton, false);

  // SetPage reads the positions built here, so this has to run first. InitPageSelection decides
  // _showPageSelection, so it has to run before the flag is tested.
  SetPagePositions();
  SetPage(startingPage);
  InitPageSelection();
  if (_showPageSelection) SetPageSelection(startingPage);

  // The handlers hold a Ref and test it at each click instead of keeping a bare pointer, since the
  // button is another object and can outlast this component.
  engine::Ref<ScrollSnapRect> self(this);
  if (engine::Object* next = nextButton.get())
    if (auto* button = next->get_component<engine::Button>())
      button->add_click_handler([self] {
        if (ScrollSnapRect* s = self.get()) s->NextScreen();
      });
  if (engine::Object* prev = prevButton.get())
    if (auto* button = prev->get_component<engine::Button>())
      button->add_click_handler([self] {
        if (ScrollSnapRect* s = self.get()) s->PreviousScreen();
      });
}

void ScrollSnapRect::update() {
  if (!_lerp) return;
  engine::Object* container = _container.get();
  if (!container) return;
  // The share of the remaining way covered this frame, so the glide slows as it nears the page. At
  // rate 10 and a frame of 0.02 s it is 0.2; the cap at 1 keeps a long frame from overshooting.
  float t = std::min(decelerationRate * world().time().delta, 1.0f);
  container->set_anchored_position(engine::lerp(container->anchored_position(), _lerpTo, t));
  // Each step covers just a part of the rest, so the glide would creep on without a cut-off.
  // Within half a unit (0.5 squared is 0.25) it lands exactly, and the scroll view's velocity is
  // cleared so that it does not carry the content off the page.
  if ((container->anchored_position() - _lerpTo).sqr_length() < 0.25f) {
    container->set_anchored_position(_lerpTo);
    _lerp = false;
    if (engine::ScrollView* scroll = _scrollRectComponent.get()) scroll->velocity = {};
  }
  if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// Lays the pages out around the content's centre and stores the negated place of each, which is
// where the content must stand to show that page. With a width of 800 and 3 pages the content is
// 2400 wide, the pages sit at -800, 0 and 800, and the stored positions are 800, 0 and -800.
void ScrollSnapRect::SetPagePositions() {
  engine::Object* container = _container.get();
  engine::Object* view = _scrollRectRect.get();
  if (!container || !view) return;
  // Whole units throughout, halves truncated, so pages sit on whole positions.
  engine::Vec2 size = view->rect().size;
  std::int32_t w = 0, h = 0, offset = 0, containerWidth = 0, containerHeight = 0;
  if (_horizontal) {
    w = static_cast<std::int32_t>(size.x);
    offset = w / 2;
    containerWidth = w * _pageCount;
    _fastSwipeThresholdMaxLimit = w;
  } else {
    h = static_cast<std::int32_t>(size.y);
    offset = h / 2;
    containerHeight = h * _pageCount;
    _fastSwipeThresholdMaxLimit = h;
  }
  auto f = [](std::int32_t v) { return static_cast<float>(v); };
  container->set_size_delta({f(containerWidth), f(containerHeight)});
  // A provisional place; start follows with SetPage, which moves the content to a real page
  // position.
  container->set_anchored_position({f(containerWidth / 2), f(containerHeight / 2)});

  _pagePositions.clear();
  for (std::int32_t i = 0; i < _pageCount; ++i) {
    // Vertical pages run downwards, hence the minus: with a height of 600 and 2 pages they sit at
    // 300 and -300, so the content moves up to show the second.
    engine::Vec2 position = _horizontal ? engine::Vec2{f(i * w - containerWidth / 2 + offset), 0}
                                        : engine::Vec2{0, -f(i * h - containerHeight / 2 + offset)};
    if (engine::Object* page = container->child(static_cast<std::size_t>(i))) page->set_anchored_position(position);
    // Stored even when the child is null, so that index i keeps meaning page i.
    _pagePositions.push_back(-position);
  }
}

// Bounded by the positions built as well as by the page count, so the result can index
// _pagePositions. With 5 pages, -1 gives 0 and 7 gives 4.
int ScrollSnapRect::clamp_page(int index) const {
  int last = std::min(_pageCount, static_cast<std::int32_t>(_pagePositions.size())) - 1;
  if (last < 0) return -1;  // no pages: nothing to go to
  return std::clamp(index, 0, last);
}

// Jumps without a glide and leaves the buttons and icons as they are. A glide already running is
// not stopped either.
void ScrollSnapRect::SetPage(int aPageIndex) {
  int page = clamp_page(aPageIndex);
  engine::Object* container = _container.get();
  if (page < 0 || !container) return;
  container->set_anchored_position(_pagePositions[static_cast<std::size_t>(page)]);
  _currentPage = page;
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
  int page = clamp_page(aPageIndex);
  if (page < 0) return;
  _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
  _lerp = true;
  // Set at once, so a second click during the glide counts on from the target: two quick next
  // clicks on page 1 lead to page 3 if there is one.
  _currentPage = page;
  // The last page is tested first, so a single page counts as the last.
  if (page == _pageCount - 1) {
    set_page_button(nextButton, false);
    set_page_button(prevButton, true);
  } else if (page == 0) {
    set_page_button(nextButton, true);
    set_page_button(prevButton, false);
  } else {
    set_page_button(nextButton, true);
    set_page_button(prevButton, true);
  }
}

// The button and the image are handled separately, so an object with just one of them still gets
// its part.
void ScrollSnapRect::set_page_button(const engine::ObjectRef& button, bool interactable) const {
  engine::Object* o = button.get();
  if (!o) return;
  if (auto* b = o->get_component<engine::Button>()) b->set_interactable(interactable);
  if (auto* image = o->get_component<engine::Image>()) image->color = interactable ? ActiveColor : disableColor;
}

void ScrollSnapRect::InitPageSelection() {
  _showPageSelection = unselectedPage.get() != nullptr && selectedPage.get() != nullptr;
  if (!_showPageSelection) return;
  engine::Object* icons = pageSelectionIcons.get();
  // Icons are matched to pages by index alone, so a differing count turns the whole row off.
  if (!icons || static_cast<std::int32_t>(icons->child_count()) != _pageCount) {
    warn("Different count of pages and selection icons - will not show page selection");
    _showPageSelection = false;
    return;
  }
  // -1 means no icon is marked yet, so the first SetPageSelection has no old icon to reset.
  _previousPageSelectionIndex = -1;
  _pageSelectionImages.clear();
  std::vector<engine::Object*> children = icons->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    engine::Image* image = children[i]->get_component<engine::Image>();
    if (!image) warn("Page selection icon at position " + std::to_string(i) + " is missing Image component");
    // A missing image is stored as an empty reference to keep the later icons at their page's
    // index; show_icon skips it.
    _pageSelectionImages.emplace_back(image);
  }
}

// Touches just the old and the new icon, and returns early for an unchanged page because update
// and on_drag call it repeatedly. The other icons keep the sprite they were authored with.
void ScrollSnapRect::SetPageSelection(int aPageIndex) {
  if (aPageIndex == _previousPageSelectionIndex) return;
  if (_previousPageSelectionIndex >= 0) show_icon(_pageSelectionImages, _previousPageSelectionIndex, unselectedPage);
  show_icon(_pageSelectionImages, aPageIndex, selectedPage);
  _previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::NextScreen() {
  play_swipe();
  LerpToPage(_currentPage + 1);
}

void ScrollSnapRect::PreviousScreen() {
  play_swipe();
  LerpToPage(_currentPage - 1);
}

// Compares squared distances, which order the same as real ones without a square root. Without a
// container or positions it answers _currentPage, and it never changes that field itself.
int ScrollSnapRect::GetNearestPage() {
  engine::Object* container = _container.get();
  if (!container) return _currentPage;
  engine::Vec2 at = container->anchored_position();
  int nearest = _currentPage;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
    float d = (at - _pagePositions[i]).sqr_length();
    if (d < best) {  // strictly: a tie stays with the lower page
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

// Swipes are timed on the unscaled clock, so a changed time scale does not alter what counts as
// fast.
float ScrollSnapRect::unscaled_now() const { return static_cast<float>(world().time().unscaled_time); }

void ScrollSnapRect::on_begin_drag(const engine::PointerEvent&) {
  _lerp = false;  // a running glide stops where it is
  // Makes the next on_drag take a fresh start time and position.
  _dragging = false;
}

void ScrollSnapRect::on_drag(const engine::PointerEvent&) {
  // The first drag event just records where and when the swipe began; icons follow from the second
  // one on.
  if (!_dragging) {
    engine::Object* container = _container.get();
    if (!container) return;
    _dragging = true;
    _timeStamp = unscaled_now();
    _startPosition = container->anchored_position();
    return;
  }
  if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// A fast swipe steps from _currentPage, and other drags settle by position. With pages 800 wide, a
// move from 0 to -150 in 0.2 s gives a difference of 150 and goes to the next page; the same move
// in 0.5 s glides back, being 150 from the old page and 650 from the next. A swipe of a full page
// or more also settles by position.
void ScrollSnapRect::on_end_drag(const engine::PointerEvent&) {
  engine::Object* container = _container.get();
  if (!container) return;
  engine::Vec2 at = container->anchored_position();
  // Positive: the content was pushed towards the next page.
  float difference = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
  float distance = std::fabs(difference);
  if (unscaled_now() - _timeStamp < fastSwipeThresholdTime &&
      distance > static_cast<float>(fastSwipeThresholdDistance) &&
      distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
    if (difference > 0)
      NextScreen();
    else
      PreviousScreen();
  } else {
    LerpToPage(GetNearestPage());
  }
  _dragging = false;
}

}  // namespace game
