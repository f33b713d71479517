// vector.h -- Vector, the counted three-component Q15 vector of the ball, the terrain normal and aiming.
#pragma once

#include "engine/v.h"
#include "runtime/fixed.h"
#include "runtime/object.h"

// World axes: x to the right on the course map, z down the map, y up.
// Vectors are shared live by handle: a change through one handle is seen by
// every holder. A new Vector is (0, 0, 0).
class Vector : public V {
 public:
  // Returns this (a raw pointer), so that adds can be chained.
  virtual Vector* add(Fixed dx, Fixed dy, Fixed dz);
  virtual void addVector(Ref<Vector> v);
  // this = a x b; this may be a or b.
  virtual void cross(Ref<Vector> a, Ref<Vector> b);
  // Each component becomes the Q15 quotient c / s, truncated toward zero.
  virtual void divide(Fixed s);
  virtual Fixed dot(Ref<Vector> v);
  // The Euclidean length; 0 when the squared length is below one unit.
  virtual Fixed length();
  // max + 11/32 mid + 1/4 min of the magnitudes: a few percent off, no root.
  virtual Fixed approxLength();
  virtual void addScaled(Ref<Vector> v, Fixed s);
  virtual void scale(Fixed s);
  virtual void negate();
  // To length 1.0; a vector of length 1 unit or less becomes (0, 0, 0).
  virtual void normalize();
  virtual void set(Ref<Vector> v);
  virtual void subtract(Ref<Vector> v);

  Fixed x = 0;
  Fixed y = 0;
  Fixed z = 0;
};
