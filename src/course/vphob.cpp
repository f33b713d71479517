// vphob.cpp -- the ball's sub-stepped integration, its drag and ground forces, and the contact test with bounce and friction.
#include "course/vphob.h"

Fixed gravity = 0;

namespace {

// Wind pushes the ball only while it is this far above the ground.
constexpr Fixed kWindHeight = 0x8000;
// A bounce of -1.0 takes the whole speed into the ground.
constexpr Fixed kNoRebound = -0x8000;
// One map pixel, the reach of the two tangents of the contact test.
constexpr Fixed kTangentReach = 0x8000;

}  // namespace

Vphob::Vphob()
    : acceleration(make<Vector>()),
      normal(make<Vector>()),
      frictionDirection(make<Vector>()),
      force(make<Vector>()),
      position(make<Vector>()),
      work1(make<Vector>()),
      work2(make<Vector>()),
      velocity(make<Vector>()),
      wind(make<Vector>()) {}

Ref<Vector> Vphob::getPosition() { return position; }

void Vphob::setTerrain(Ref<VpolyTerrain> course) { terrain = course; }

void Vphob::setPosition(Fixed x, Fixed y, Fixed z) {
  position->x = x;
  position->y = y;
  position->z = z;
}

void Vphob::setVelocity(Fixed vx, Fixed vy, Fixed vz) {
  velocity->x = vx;
  velocity->y = vy;
  velocity->z = vz;
}

void Vphob::step(Fixed dt) {
  while (dt > 0) {
    Fixed h = dt < kMaxSubStep ? dt : kMaxSubStep;
    dt -= h;
    // The contact state of the previous sub-step decides the forces.
    computeAcceleration();
    // Semi-implicit Euler: the new velocity moves the body.
    velocity->addScaled(acceleration, h);
    position->addScaled(velocity, h);
    onGround = checkGround();
    if (!onGround) {
      // A putt that drops off a ledge and flies lands as any ball lands.
      if (heightAboveGround > kWindHeight) rolled = false;
      continue;
    }
    // Water: full friction and no bounce stop the ball dead.
    if (friction == kFixedOne && bounce == 0) {
      setVelocity(0, 0, 0);
      continue;
    }
    Fixed d = velocity->dot(normal);
    if (d >= 0) continue;  // leaving the ground, or moving along it
    // The part of the speed into the ground is removed, and with a bounce
    // above 0 reversed by that share.
    Fixed e = bounce;
    Fixed into = e == kNoRebound ? 0 : (e == 0 ? d : fixedMul(e + kFixedOne, d));
    work1->set(normal);
    work1->scale(-into);
    velocity->addVector(work1);
    // The impact's friction takes the surface's share of the speed into the
    // ground; a slide faster than 1.125 x |gravity| (o is its negative) takes
    // that share of the sliding speed instead, unless the ball is a putt
    // still rolling from the putter.
    Fixed o = velocity->dot(frictionDirection);
    if (o == 0) continue;
    Fixed g = gravity;
    Fixed m = o < g + (g >> 3) && !rolled ? -o : -into;
    work2->set(frictionDirection);
    work2->scale(fixedMul(friction, m));
    velocity->addVector(work2);
  }
}

void Vphob::computeAcceleration() {
  // Drag: against the velocity relative to the air, growing with the square
  // of the whole units of speed (an integer used as a Q15 factor).
  force->set(velocity);
  if (heightAboveGround > kWindHeight) force->subtract(wind);
  force->negate();
  int32_t n = velocity->approxLength() >> kFixedShift;
  force->scale(dragFactor * n * n);
  force->add(0, gravity, 0);
  if (onGround) {
    // The ground cancels the part of the force that presses into it and
    // resists the slide in proportion to that reaction.
    work1->set(force);
    work1->negate();
    Fixed r = work1->dot(normal);
    work1->set(normal);
    work1->scale(r);
    Fixed reaction = work1->length();
    work1->addScaled(frictionDirection, fixedMul(friction, reaction));
    force->addVector(work1);
  }
  acceleration->set(force);
}

bool Vphob::checkGround() {
  Fixed x = position->x;
  Fixed z = position->z;
  Fixed g = terrain->heightAt(x, z);
  heightAboveGround = position->y - g;
  if (heightAboveGround >= 0) return false;
  heightAboveGround = 0;
  position->y = g;

  int32_t fill = 0;
  if (x >= 0 && x < terrain->widthFixed && z >= 0 && z < terrain->heightFixed) fill = terrain->fillAt(x, z);
  friction = terrain->friction[fill];
  bounce = terrain->bounce[fill];

  // The normal from two tangents one pixel long, along +x and along -z.
  work1->x = kTangentReach;
  work1->y = terrain->heightAt(x + kTangentReach, z) - g;
  work1->z = 0;
  work2->x = 0;
  work2->y = terrain->heightAt(x, z - kTangentReach) - g;
  work2->z = -kTangentReach;
  normal->cross(work1, work2);
  normal->normalize();

  // The velocity's part along the ground, turned against it; a slide too
  // slow to normalise gives the zero vector.
  frictionDirection->cross(normal, velocity);
  frictionDirection->cross(frictionDirection, normal);
  frictionDirection->negate();
  frictionDirection->normalize();
  return true;
}
