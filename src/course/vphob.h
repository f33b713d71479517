// vphob.h -- Vphob, the ball as a physical body: flight under gravity and drag with wind, landing, bouncing and rolling on the course.
#pragma once

#include <cstdint>

#include "course/vector.h"
#include "course/vpolyterrain.h"
#include "engine/v.h"
#include "runtime/fixed.h"
#include "runtime/object.h"

// The acceleration of gravity along y, in world units per time unit squared
// (0x8000 time = 1024 ms). 0 until the hole loader sets it to kCourseGravity.
extern Fixed gravity;
constexpr Fixed kCourseGravity = -359834;  // about -10.98

// A point mass with position and velocity (world Fixed, y up; velocities
// per time unit) that the game launches, steps every frame and reads back.
// All its vectors are made with it: a step allocates nothing. setTerrain
// must be called before the first step.
class Vphob : public V {
 public:
  // Sub-steps are at most this long (1/64 time unit), which keeps the
  // explicit integration stable at any frame time.
  static constexpr Fixed kMaxSubStep = 512;

  Vphob();

  // The contact test against the ground under the body: below it, the body
  // is put back on it and the surface's coefficients, the ground normal and
  // the direction against the sliding motion are taken. Exactly at ground
  // height counts as above it.
  virtual bool checkGround();
  // Drag (against the wind while more than 1.0 above the ground), gravity
  // and, in contact, the ground's reaction and sliding friction.
  virtual void computeAcceleration();
  // The live position vector: the game copies it when it needs a snapshot.
  virtual Ref<Vector> getPosition();
  virtual void setTerrain(Ref<VpolyTerrain> course);
  virtual void setPosition(Fixed x, Fixed y, Fixed z);
  virtual void setVelocity(Fixed vx, Fixed vy, Fixed vz);
  // Advances the body by dt (Fixed time, 0x8000 = 1024 ms; the game passes
  // 32 x the frame time in ms) in sub-steps of at most kMaxSubStep.
  virtual void step(Fixed dt);

  Ref<Vector> acceleration;  // of the last computeAcceleration
  Fixed bounce = 0;          // restitution of the surface last touched
  Ref<Vector> normal;        // unit ground normal at the last contact
  // Unit vector against the sliding motion at the last contact, or zero.
  Ref<Vector> frictionDirection;
  int32_t dragFactor = 1;  // multiplier of the air drag; nothing changes it
  Ref<Vector> force;       // the acceleration being built
  Fixed friction = 0;      // friction coefficient of the surface last touched
  Ref<VpolyTerrain> terrain;
  bool onGround = false;        // result of the last contact test
  Fixed heightAboveGround = 0;  // y minus the ground at the last test; 0 in contact
  Ref<Vector> position;
  // Written by the game at the launch: true for a ball the putter rolls.
  // Such a ball is spared the fast-slide cut of a landing (a putt is not
  // landing, and a harder one must not stop shorter) until it first
  // leaves the ground by more than the wind's height; then it is any ball.
  bool rolled = false;
  // Work vectors: the two ground tangents in the contact test, the bounce
  // and friction impulses in the step.
  Ref<Vector> work1;
  Ref<Vector> work2;
  Ref<Vector> velocity;
  // Written by the game before a shot: (w sin a, 0, -w cos a) for wind
  // speed w from direction a.
  Ref<Vector> wind;
};
