// web_script.h -- a headless script played in the page on the virtual clock: its keys, taps and sizes at their times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/headless_script.h"

class Golf;

// The page's ?script=URL plays the script's input as the headless runner
// does (the same game, the same frames), on the page's virtual clock.
// Screenshots have no file to go to here and are left out.
class WebScript {
 public:
  // False with a one-line reason when the file cannot be read or is bad.
  bool load(const std::string& path, std::string* error);
  bool parse(const std::string& text, std::string* error);
  // Delivers every event due at nowMs (the virtual clock's), in order.
  void deliver(Golf& game, int64_t nowMs);
  bool over() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};
