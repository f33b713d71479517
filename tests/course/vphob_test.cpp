// vphob_test.cpp -- the ball's body: sub-steps, drag and wind, gravity, contact, bounce and friction, and shots on the test course.
#include "course/vphob.h"

#include <gtest/gtest.h>

#include <vector>

#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed px(int32_t pixels) { return pixels << 15; }
constexpr Fixed kGround = 64 << 12;  // the height of the flat test ground (2.0)

// Every test runs under the course's gravity, as the hole loader sets it.
class VphobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGravity = gravity;
    gravity = kCourseGravity;
  }
  void TearDown() override { gravity = savedGravity; }

  // A 512 x 512 map with no fills: ground everywhere is fill 0 at kGround.
  static Ref<VpolyTerrain> flatTerrain(Fixed friction, Fixed bounce) {
    Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
    terrain->init(512, 512, 64, 4);
    terrain->commitEdges();
    terrain->setSurface(0, friction, bounce);
    for (int32_t i = 0; i < kHeightMapCells; ++i) terrain->heights[i] = kGround >> 12;
    terrain->outsideHeight = kGround;
    return terrain;
  }

  static Ref<Vphob> bodyOn(Ref<VpolyTerrain> terrain) {
    Ref<Vphob> body = make<Vphob>();
    body->setTerrain(terrain);
    return body;
  }

  Fixed savedGravity = 0;
};

TEST_F(VphobTest, ANewBodyIsAtRestWithUnitDrag) {
  Ref<Vphob> body = make<Vphob>();
  EXPECT_EQ(body->dragFactor, 1);
  EXPECT_EQ(body->getPosition().get(), body->position.get()) << "the live vector, not a copy";
  EXPECT_EQ(body->velocity->x | body->velocity->y | body->velocity->z, 0);
  EXPECT_FALSE(body->onGround);
}

TEST_F(VphobTest, OneSubStepFromRestInTheAirFallsByOneStepOfGravity) {
  Ref<Vphob> body = bodyOn(flatTerrain(9830, 0));
  body->setPosition(px(100), px(30), px(200));
  body->step(512);
  EXPECT_EQ(body->velocity->x, 0);
  EXPECT_EQ(body->velocity->y, -5623);  // fixedMul(-359834, 512), toward minus infinity
  EXPECT_EQ(body->velocity->z, 0);
  EXPECT_EQ(body->position->y, px(30) - 88);  // fixedMul(-5623, 512)
  EXPECT_EQ(body->position->x, px(100));
  EXPECT_EQ(body->position->z, px(200));
  EXPECT_FALSE(body->onGround);
}

// Records how far each sub-step carries a body moving at 1.0 with no forces.
class SubStepRecorder : public Vphob {
 public:
  void computeAcceleration() override { acceleration->x = acceleration->y = acceleration->z = 0; }
  bool checkGround() override {
    lengths.push_back(position->x - last);
    last = position->x;
    return false;
  }
  std::vector<Fixed> lengths;
  Fixed last = 0;
};

TEST_F(VphobTest, StepsAreCutIntoSubStepsOfAtMost512) {
  struct Case {
    Fixed dt;
    std::vector<Fixed> lengths;
  };
  const Case cases[] = {{1300, {512, 512, 276}}, {512, {512}}, {513, {512, 1}}, {32, {32}}, {0, {}}, {-512, {}}};
  for (const Case& c : cases) {
    Ref<SubStepRecorder> body = make<SubStepRecorder>();
    body->setVelocity(kFixedOne, 0, 0);
    body->step(c.dt);
    EXPECT_EQ(body->lengths, c.lengths) << "dt " << c.dt;
  }
}

TEST_F(VphobTest, DragOpposesTheSpeedWithTheSquareOfItsWholeUnits) {
  Ref<Vphob> body = bodyOn(flatTerrain(9830, 0));
  body->setPosition(px(100), px(30), px(100));
  body->checkGround();  // well above the ground
  body->setVelocity(px(20), 0, 0);
  body->computeAcceleration();
  // -(20.0) x 20 x 20 / 32768, and gravity.
  EXPECT_EQ(body->acceleration->x, -8000);
  EXPECT_EQ(body->acceleration->y, kCourseGravity);
  EXPECT_EQ(body->acceleration->z, 0);
  // Below one whole unit of speed there is no drag at all.
  body->setVelocity(0x7FFF, 0, 0);
  body->computeAcceleration();
  EXPECT_EQ(body->acceleration->x, 0);
}

TEST_F(VphobTest, TheWindActsOnlyMoreThanOneUnitAboveTheGround) {
  struct Case {
    Fixed height;  // above the ground
    bool windy;
  };
  const Case cases[] = {{0x4000, false}, {0x8000, false}, {0x8001, true}, {px(20), true}};
  for (const Case& c : cases) {
    Ref<Vphob> body = bodyOn(flatTerrain(9830, 0));
    body->setPosition(px(100), kGround + c.height, px(100));
    body->checkGround();
    body->wind->x = px(5);
    body->setVelocity(0, 0, -px(20));
    body->computeAcceleration();
    // Drag of the air moving at +5.0 past a ball moving at -20.0 in z.
    EXPECT_EQ(body->acceleration->x, c.windy ? fixedMul(px(5), 400) : 0) << "height " << c.height;
    EXPECT_EQ(body->acceleration->z, fixedMul(px(20), 400)) << "height " << c.height;
  }
}

TEST_F(VphobTest, ABallLyingOnFlatGroundStaysPutWhileItsContactAlternates) {
  Ref<Vphob> body = bodyOn(flatTerrain(9830, 0));
  body->setPosition(px(100), kGround, px(200));
  std::vector<bool> contacts;
  for (int i = 0; i < 12; ++i) {
    body->step(512);
    contacts.push_back(body->onGround);
    ASSERT_EQ(body->position->y, kGround) << "sub-step " << i;
    ASSERT_EQ(body->position->x, px(100)) << "sub-step " << i;
    ASSERT_EQ(body->position->z, px(200)) << "sub-step " << i;
    ASSERT_EQ(body->velocity->x | body->velocity->y | body->velocity->z, 0) << "sub-step " << i;
  }
  // Exactly at ground height counts as above it: the step after a contact
  // has no acceleration and ends there; the one after that dips and is put back.
  const std::vector<bool> expected = {true, false, true, false, true, false,
                                      true, false, true, false, true, false};
  EXPECT_EQ(contacts, expected);
  EXPECT_EQ(body->normal->x, 0);
  EXPECT_EQ(body->normal->y, kFixedOne);
  EXPECT_EQ(body->normal->z, 0);
}

// A ball coming in at (vx, vy, 0), one sub-step above the ground.
Ref<Vphob> landing(Ref<Vphob> body, Fixed vx, Fixed vy) {
  body->setPosition(px(100), kGround + 100, px(200));
  body->setVelocity(vx, vy, 0);
  body->step(512);
  return body;
}

TEST_F(VphobTest, WaterStopsTheBallDeadAtTheFirstContact) {
  Ref<Vphob> body = landing(bodyOn(flatTerrain(kFixedOne, 0)), px(8), -px(2));
  ASSERT_TRUE(body->onGround);
  EXPECT_EQ(body->velocity->x | body->velocity->y | body->velocity->z, 0);
  EXPECT_EQ(body->position->y, kGround);
  // Fill 1 covers the map with fairway; around it, fill 0 is water, and
  // so is the ground outside the map.
  Ref<VpolyTerrain> course = flatTerrain(0, 0);
  course->init(512, 512, 1200, 4);
  course->addLine(0, 0, 0, px(512), 1, 0);
  course->addLine(px(511), 0, px(511), px(512), 0, 1);
  course->commitEdges();
  course->setSurface(0, kFixedOne, 0);
  course->setSurface(1, 9830, 0);
  Ref<Vphob> inside = landing(bodyOn(course), px(8), -px(2));
  EXPECT_GT(inside->velocity->x, px(7)) << "on the fairway";
  Ref<Vphob> outside = bodyOn(course);
  outside->setPosition(-px(2), kGround + 100, px(200));
  outside->setVelocity(-px(3), -px(10), 0);
  outside->step(512);
  ASSERT_TRUE(outside->onGround);
  EXPECT_EQ(outside->velocity->x | outside->velocity->y | outside->velocity->z, 0) << "outside the map";
}

TEST_F(VphobTest, ALandingTakesTheSpeedIntoTheGroundAndSomeOfTheSlide) {
  // A shallow landing runs on, slower by the fairway's 0.3 of the speed
  // into the ground (2.0 and one sub-step of gravity; drag aside).
  Ref<Vphob> body = landing(bodyOn(flatTerrain(9830, 0)), px(8), -px(2));
  ASSERT_TRUE(body->onGround);
  EXPECT_EQ(body->velocity->y, 0) << "no bounce: the normal component is removed";
  EXPECT_NEAR(body->velocity->x, px(8) - fixedMul(9830, px(2) + 5623), 100);
  EXPECT_EQ(body->frictionDirection->y, 0);
  EXPECT_LT(body->frictionDirection->x, -32000) << "against the slide";
  // A steep one takes more than the slide had: the ball checks back.
  Ref<Vphob> steep = landing(bodyOn(flatTerrain(9830, 0)), px(3), -px(10));
  ASSERT_TRUE(steep->onGround);
  EXPECT_EQ(steep->velocity->y, 0);
  EXPECT_LT(steep->velocity->x, 0);
  EXPECT_GT(steep->velocity->x, -px(1) / 8);
  // A fast slide (more than 1.125 x |gravity|) loses its share of the slide
  // instead: 0.3 of 20.0, not of the 1.0 into the ground.
  Ref<Vphob> fast = landing(bodyOn(flatTerrain(9830, 0)), px(20), -px(1));
  EXPECT_NEAR(fast->velocity->x, px(20) - fixedMul(9830, px(20)), 2000);
}

// A ball the putter rolls keeps its speed where a landing ball sliding as
// fast loses 0.3 of it at once, until it leaves the ground by more than the
// wind's height: then it lands as any ball does.
TEST_F(VphobTest, APuttIsSparedTheFastSlideUntilItFlies) {
  struct Case {
    Fixed height;  // above the ground at the start
    bool stillRolled;
  };
  const Case cases[] = {{0, true}, {0x4000, true}, {0x8000, true}, {px(3), false}};
  for (const Case& c : cases) {
    Ref<Vphob> putt = bodyOn(flatTerrain(9830, 0));
    Ref<Vphob> plain = bodyOn(flatTerrain(9830, 0));
    for (Vphob* body : {putt.get(), plain.get()}) {
      body->setPosition(px(100), kGround + c.height, px(200));
      body->setVelocity(px(20), 0, 0);
    }
    putt->rolled = true;
    for (int i = 0; i < 128; ++i) {  // two time units: all of them land early on
      putt->step(512);
      plain->step(512);
    }
    EXPECT_EQ(putt->rolled, c.stillRolled) << "height " << c.height;
    ASSERT_GT(plain->velocity->x, 0) << "height " << c.height << ": still running";
    if (c.stillRolled) {
      EXPECT_GT(putt->velocity->x, plain->velocity->x + px(4)) << "height " << c.height;
    } else {
      EXPECT_EQ(putt->velocity->x, plain->velocity->x) << "height " << c.height;
      EXPECT_EQ(putt->position->x, plain->position->x) << "height " << c.height;
    }
  }
}

TEST_F(VphobTest, TheBounceReversesItsShareOfTheSpeedIntoTheGround) {
  // The speed into the ground at the contact: the same fall high in the air.
  Ref<Vphob> free = bodyOn(flatTerrain(9830, 0));
  free->setPosition(px(100), px(30), px(200));
  free->setVelocity(0, -px(10), 0);
  free->step(512);
  const Fixed into = free->velocity->y;
  struct Case {
    Fixed bounce;
    Fixed expectedVy;
  };
  const Case cases[] = {{0, 0}, {0x4000, -into / 2}, {-0x8000, into}};
  for (const Case& c : cases) {
    Ref<Vphob> body = landing(bodyOn(flatTerrain(9830, c.bounce)), 0, -px(10));
    ASSERT_TRUE(body->onGround) << "bounce " << c.bounce;
    EXPECT_NEAR(body->velocity->y, c.expectedVy, 1) << "bounce " << c.bounce;
    EXPECT_EQ(body->velocity->x, 0) << "bounce " << c.bounce;
  }
}

// Ground rising toward +x from cell 80 (map pixel 160) by rise height bytes
// every four cells, up to 255.
Ref<VpolyTerrain> slopedTerrain(int32_t rise) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  terrain->init(512, 512, 64, 4);
  terrain->commitEdges();
  terrain->setSurface(0, 9830, 0);
  for (int32_t z = 0; z < 256; ++z) {
    for (int32_t x = 0; x < 256; ++x) {
      int32_t h = x < 80 ? 8 : 8 + rise * (x - 80) / 4;
      terrain->heights[x + 256 * z] = static_cast<uint8_t>(h > 255 ? 255 : h);
    }
  }
  return terrain;
}

TEST_F(VphobTest, TheGroundNormalLeansAwayFromTheRise) {
  Ref<Vphob> body = bodyOn(slopedTerrain(4));
  Ref<VpolyTerrain> terrain = body->terrain;
  body->setPosition(px(201), 0, px(200));
  ASSERT_TRUE(body->checkGround());
  EXPECT_EQ(body->position->y, terrain->heightAt(px(201), px(200)));
  EXPECT_LT(body->normal->x, 0);
  EXPECT_GT(body->normal->y, 30000);
  EXPECT_EQ(body->normal->z, 0);
  EXPECT_NEAR(body->normal->length(), kFixedOne, 8);
}

TEST_F(VphobTest, FrictionHoldsABallOnAGentleSlopeAndNotOnASteepOne) {
  struct Case {
    int32_t rise;  // height bytes per four cells (eight map pixels)
    bool rolls;
  };
  // 4 bytes (0.5) in 8 pixels is a slope of 1/16; 32 bytes, 1/2: steeper
  // than the fairway's friction of 0.3 can hold.
  const Case cases[] = {{4, false}, {32, true}};
  for (const Case& c : cases) {
    Ref<Vphob> body = bodyOn(slopedTerrain(c.rise));
    body->setPosition(px(200), body->terrain->heightAt(px(200), px(200)), px(200));
    for (int i = 0; i < 200; ++i) body->step(512);
    if (c.rolls) {
      EXPECT_LT(body->position->x, px(195)) << "rise " << c.rise << ": runs down toward -x";
    } else {
      EXPECT_NEAR(body->position->x, px(200), 512) << "rise " << c.rise << ": within 1/64 pixel";
    }
    EXPECT_EQ(body->position->z, px(200)) << "rise " << c.rise;
  }
}

}  // namespace
