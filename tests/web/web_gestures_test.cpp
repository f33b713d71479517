// web_gestures_test.cpp -- a drag and a pinch on the map as its pan and zoom keys: whole steps, back again, the cap on one call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/keys.h"
#include "web/web_gestures.h"

namespace {

std::string keyNames(const MapGestures::Keys& keys) {
  std::string names;
  for (int32_t i = 0; i < keys.count; ++i) names += static_cast<char>(keys.codes[i]);
  return names;
}

// A drag's positions (game pixels from where it began) and the keys each sends: '4' moves the map
// right, '6' left, '2' down, '8' up; the pan step is 32 game pixels.
TEST(MapGestures, ADragSendsOnePanKeyEvery32Pixels) {
  struct Step {
    int32_t dx, dy;
    const char* keys;
  };
  const Step drag[] = {
      {10, 5, ""},      // not a step yet
      {31, -31, ""},
      {32, 0, "4"},     // a step right
      {70, 40, "42"},   // another right, one down
      {70, 40, ""},     // no move, nothing again
      {-40, 40, "666"}, // back past the start: two to undo, one the other way
      {-40, -33, "88"},
  };
  MapGestures gestures;
  gestures.begin();
  for (const Step& s : drag) {
    SCOPED_TRACE(std::to_string(s.dx) + ", " + std::to_string(s.dy));
    EXPECT_EQ(keyNames(gestures.panTo(s.dx, s.dy)), s.keys);
  }
  // A new gesture counts from where its finger went down.
  gestures.begin();
  EXPECT_EQ(keyNames(gestures.panTo(-40, 0)), "6");
}

TEST(MapGestures, APinchSendsOneZoomKeyForEveryFactorOfOneAndAHalf) {
  MapGestures gestures;
  gestures.begin();
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 149)), "");
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 150)), "1");   // closer
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 225)), "1");   // 1.5 x 1.5
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 224)), "3");   // just under again
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 66)), "33");   // under 2/3: one out from the start
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 100)), "1");
  EXPECT_EQ(keyNames(gestures.pinchTo(0, 100)), "");      // nothing measured
  EXPECT_EQ(keyNames(gestures.pinchTo(100, 0)), "");
}

TEST(MapGestures, OneCallSendsAtMostItsShareAndTheRestLater) {
  MapGestures gestures;
  gestures.begin();
  // A flick far across the map: 40 steps, sent 16 at a time.
  EXPECT_EQ(gestures.panTo(40 * 32, 0).count, MapGestures::kMostKeys);
  EXPECT_EQ(gestures.panTo(40 * 32, 0).count, MapGestures::kMostKeys);
  EXPECT_EQ(gestures.panTo(40 * 32, 0).count, 8);
  EXPECT_EQ(gestures.panTo(40 * 32, 0).count, 0);
  EXPECT_EQ(gestures.pinchTo(1, 1 << 30).count, MapGestures::kMostKeys);
}

}  // namespace
