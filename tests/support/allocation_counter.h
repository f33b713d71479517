// allocation_counter.h -- counts the calls of the global allocation functions while a test asks it to.
#pragma once

#include <cstdint>

namespace allocation_counter {

// Starts counting from 0. Counting covers every thread.
void start();
// Stops counting; the calls counted since start().
int64_t stop();
// The calls counted so far (counting goes on).
int64_t count();

// Counts nothing while it lives: the test's own bookkeeping between frames.
class Paused {
 public:
  Paused();
  ~Paused();
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;

 private:
  bool wasCounting_;
};

}  // namespace allocation_counter
