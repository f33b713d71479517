// params.h -- reads the art parameter files of assets/art: one named entry a line, its values after the name.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

// A colour with straight alpha, channels 0..1.
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

// Lines are "name value value ..."; a '#' followed by a space starts a comment; names may repeat
// (each line is kept, in file order). Values are numbers or colours written
// "#rrggbb". A missing name or a malformed value stops the tool with a message
// naming the file, so a typo in a pose never draws silently wrong.
class Params {
 public:
  static Params load(const std::string& path);

  bool has(const std::string& name) const;
  double number(const std::string& name, size_t index = 0) const;
  Colour colour(const std::string& name) const;
  // Every line with this name, each as its list of values.
  const std::vector<std::vector<std::string>>& lines(const std::string& name) const;

  static double toNumber(const std::string& text, const std::string& where);
  static Colour toColour(const std::string& text, const std::string& where);

 private:
  std::string path_;
  std::map<std::string, std::vector<std::vector<std::string>>> entries_;
};

// Cairo source helpers for Colour.
void setColour(cairo_t* cr, const Colour& colour);
Colour mix(const Colour& a, const Colour& b, double t);
Colour shadeColour(const Colour& c, double factor);
