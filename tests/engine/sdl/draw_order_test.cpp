/*
 * Checks that grouped_draw_order brings items of one texture together without changing the
 * picture. It returns indices into the list it was given, and the helpers judge such an order: one
 * counts the texture switches, the other checks that every item is drawn once and that overlapping
 * pairs keep their order. Small layouts with known answers come first, then random screens where
 * only that rule can be checked.
 */
#include "engine/sdl/draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace engine {
namespace {

DrawnBounds box(float x, float y, float w, float h, std::string_view texture) {
  return DrawnBounds{x, y, x + w, y + h, texture, false};
}

// Counts switches between neighbours in the drawing order, so an order of one item or none gives
// 0.
int texture_changes(const std::vector<DrawnBounds>& items, const std::vector<std::size_t>& order) {
  int changes = 0;
  for (std::size_t i = 1; i < order.size(); ++i) changes += items[order[i]].texture != items[order[i - 1]].texture;
  return changes;
}

// Every pair that overlaps is drawn in the list's order, and each item once.
void expect_same_picture(const std::vector<DrawnBounds>& items, const std::vector<std::size_t>& order) {
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_EQ(order.size(), items.size());
  // items.size() is no valid place, so it marks an item not yet drawn. Equal sizes, indices in
  // range and no repeats together mean every place is filled before the pairs are compared.
  std::vector<std::size_t> position(items.size(), items.size());
  for (std::size_t at = 0; at < order.size(); ++at) {
    ASSERT_LT(order[at], items.size());
    ASSERT_EQ(position[order[at]], items.size()) << "drawn twice: " << order[at];
    position[order[at]] = at;
  }
  for (std::size_t a = 0; a < items.size(); ++a) {
    for (std::size_t b = a + 1; b < items.size(); ++b) {
      // A fixed item counts as overlapping everything, so nothing may cross it in either
      // direction.
      if (items[a].fixed || items[b].fixed || bounds_overlap(items[a], items[b])) {
        EXPECT_LT(position[a], position[b]) << a << " and " << b;
      }
    }
  }
}

// The map's layout in small: cells apart, each a plain fill under its own
// letter and two marks below the letter that touch neither it nor each other.
TEST(DrawOrderTest, CellsApartAreDrawnTextureByTexture) {
  std::vector<std::string> glyphs{"glyph1", "glyph2", "glyph3", "glyph4"};
  std::vector<DrawnBounds> items;
  // Cells are 144 wide and start 150 apart, leaving a gap of 6. Within a cell the letter ends at y
  // 75 and the marks start at 80, so only the fill underneath ties them down.
  for (int c = 0; c < 4; ++c) {
    const float x = 150.0f * static_cast<float>(c);
    items.push_back(box(x, 0, 144, 118, ""));
    items.push_back(box(x + 30, 5, 86, 70, glyphs[static_cast<std::size_t>(c)]));
    items.push_back(box(x + 10, 80, 30, 30, "mark1"));
    items.push_back(box(x + 50, 80, 30, 30, "mark2"));
  }
  const std::vector<std::size_t> order = grouped_draw_order(items);
  expect_same_picture(items, order);
  // Seven runs make six switches: one of fills, four single letters and two of marks. In list
  // order all 16 neighbours differ, which gives 15.
  EXPECT_EQ(texture_changes(items, order), 6) << "fills, four letters, the mark1s, the mark2s";
  EXPECT_EQ(texture_changes(items, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 15);
}

TEST(DrawOrderTest, NothingMovesPastWhatItOverlapsOrPastALabel) {
  struct Case {
    const char* what;
    std::vector<DrawnBounds> items;
    std::vector<std::size_t> want;
  };
  DrawnBounds label = box(0, 0, 10, 10, "");
  label.fixed = true;
  // In the chain the two "x" boxes do not meet, but the second overlaps "y" and so cannot pass it.
  // In the touching case "y" ends at 60 and the next box starts at 60.5, and that half unit still
  // counts as contact.
  const std::vector<Case> cases{
      {"a chain of overlaps", {box(0, 0, 10, 10, "x"), box(5, 5, 10, 10, "y"), box(12, 12, 10, 10, "x")}, {0, 1, 2}},
      {"apart", {box(0, 0, 10, 10, "x"), box(50, 0, 10, 10, "y"), box(100, 0, 10, 10, "x")}, {0, 2, 1}},
      {"touching counts as overlapping",
       {box(0, 0, 10, 10, "x"), box(50, 0, 10, 10, "y"), box(60.5f, 0, 10, 10, "x")},
       {0, 1, 2}},
      {"a label between",
       {box(0, 0, 10, 10, "x"), label, box(100, 0, 10, 10, "y"), box(200, 0, 10, 10, "x")},
       {0, 1, 2, 3}},
      {"one texture", {box(0, 0, 10, 10, "x"), box(0, 0, 10, 10, "x")}, {0, 1}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(grouped_draw_order(c.items), c.want) << c.what;
}

// No two boxes overlap, so only the limit can keep the last "x", six places after the first, from
// joining it. A limit of 3 leaves the list as it was, and 8 brings item 6 forward.
TEST(DrawOrderTest, LooksOnlySoFarAhead) {
  std::vector<DrawnBounds> items{box(0, 0, 10, 10, "x")};
  for (int i = 1; i <= 5; ++i) items.push_back(box(20.0f * static_cast<float>(i), 0, 10, 10, "y"));
  items.push_back(box(200, 0, 10, 10, "x"));
  EXPECT_EQ(grouped_draw_order(items, 3), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(grouped_draw_order(items, 8), (std::vector<std::size_t>{0, 6, 1, 2, 3, 4, 5}));
}

// Crowded random screens: whatever the order, every overlapping pair keeps its own.
TEST(DrawOrderTest, RandomScreensComeOutAsInTheListsOrder) {
  const std::vector<std::string> textures{"", "a", "b", "c"};
  // The fixed seed repeats the same screens on each run of one build.
  std::mt19937 random(19);
  for (int screen = 0; screen < 200; ++screen) {
    std::uniform_real_distribution<float> at(0, 300), side(1, 80);
    std::uniform_int_distribution<std::size_t> pick(0, textures.size() - 1);
    std::uniform_int_distribution<int> label(0, 19);
    std::vector<DrawnBounds> items;
    for (int i = 0; i < 60; ++i) {
      DrawnBounds b = box(at(random), at(random), side(random), side(random), textures[pick(random)]);
      // One chance in 20, so about three fixed items among the 60.
      b.fixed = label(random) == 0;
      items.push_back(b);
    }
    // The look-ahead runs from 1 to 50, each value used on four of the 200 screens.
    expect_same_picture(items, grouped_draw_order(items, 1 + static_cast<std::size_t>(screen % 50)));
  }
}

}  // namespace
}  // namespace engine
