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

class ScrollSnapRect : public engine::Component, public engine::ScrollDragListener {
 public:
  static void describe(engine::TypeBuilder<ScrollSnapRect>& t);

  // Set in content.
  std::int32_t startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;          // seconds; a fast swipe is shorter
  std::int32_t fastSwipeThresholdDistance = 100;  // canvas units; a fast swipe is longer
  float decelerationRate = 10;                  // speed of the glide to a page
  engine::ObjectRef prevButton;                 // with a button and an image
  engine::ObjectRef nextButton;
  engine::AssetRef<engine::Sprite> unselectedPage;
  engine::AssetRef<engine::Sprite> selectedPage;
  engine::ObjectRef pageSelectionIcons;  // one child icon per page, in page order

  // Working state.
  std::int32_t _fastSwipeThresholdMaxLimit = 0;  // one page's width (height when vertical)
  engine::Ref<engine::ScrollView> _scrollRectComponent;
  engine::ObjectRef _scrollRectRect;  // this object: the visible page area
  engine::ObjectRef _container;       // the scroll view's content; its children are the pages
  bool _horizontal = false;
  std::int32_t _pageCount = 0;
  std::int32_t _currentPage = 0;
  bool _lerp = false;
  engine::Vec2 _lerpTo{};
  std::vector<engine::Vec2> _pagePositions;  // container position per page
  bool _dragging = false;
  float _timeStamp = 0;  // unscaled time of the first drag event
  engine::Vec2 _startPosition{};
  bool _showPageSelection = false;
  std::int32_t _previousPageSelectionIndex = 0;
  std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
  engine::Color disableColor{0.78f, 0.78f, 0.78f, 0.5f};
  engine::Color ActiveColor{1, 1, 1, 1};

  void start() override;
  void update() override;

  void SetPagePositions();
  void SetPage(int aPageIndex);
  void LerpToPage(int aPageIndex);
  void InitPageSelection();
  void SetPageSelection(int aPageIndex);
  void NextScreen();
  void PreviousScreen();
  int GetNearestPage();

  void on_begin_drag(const engine::PointerEvent&) override;
  void on_drag(const engine::PointerEvent&) override;
  void on_end_drag(const engine::PointerEvent&) override;

 private:
  int clamp_page(int index) const;
  void set_page_button(const engine::ObjectRef& button, bool interactable) const;
  float unscaled_now() const;
};

}  // namespace game
