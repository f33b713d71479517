// params.cpp -- reads the art parameter files of assets/art: one named entry a line, its values after the name.
#include "params.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "canvas.h"

Params Params::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  Params params;
  params.path_ = path;
  std::string line;
  while (std::getline(in, line)) {
    // A comment is a '#' standing alone before a space or the line's end;
    // "#rrggbb" is a colour.
    for (size_t i = 0; i < line.size(); ++i) {
      bool wordStart = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
      if (line[i] == '#' && wordStart && (i + 1 == line.size() || line[i + 1] == ' ')) {
        line.resize(i);
        break;
      }
    }
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    std::vector<std::string> values;
    for (std::string v; words >> v;) values.push_back(v);
    // Appending keeps repeated names as separate lines in file order. A name with no values stores
    // an empty list, so has() still finds it and number() and colour() must check before indexing.
    params.entries_[name].push_back(values);
  }
  return params;
}

bool Params::has(const std::string& name) const { return entries_.count(name) != 0; }

// The reference points into entries_, so it lasts only as long as this Params. The result has at
// least one line, because load() creates an entry only while adding one; callers rely on that for
// front().
const std::vector<std::vector<std::string>>& Params::lines(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) fail(path_ + ": no entry '" + name + "'");
  return it->second;
}

// Reads only the first line of that name; index counts from 0 after the name.
double Params::number(const std::string& name, size_t index) const {
  const auto& values = lines(name).front();
  if (index >= values.size()) fail(path_ + ": '" + name + "' needs more values");
  return toNumber(values[index], path_ + ": " + name);
}

Colour Params::colour(const std::string& name) const {
  const auto& values = lines(name).front();
  if (values.empty()) fail(path_ + ": '" + name + "' has no colour");
  return toColour(values[0], path_ + ": " + name);
}

double Params::toNumber(const std::string& text, const std::string& where) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The first test catches text with no leading number, the second trailing characters, as in
  // "12px".
  if (end == text.c_str() || *end != '\0') fail(where + ": '" + text + "' is not a number");
  return value;
}

Colour Params::toColour(const std::string& text, const std::string& where) {
  if (text.size() != 7 || text[0] != '#') fail(where + ": '" + text + "' is not a colour #rrggbb");
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end != '\0') fail(where + ": '" + text + "' is not a colour #rrggbb");
  // For "#ff8000", v is 0xff8000, giving red 1, green 128/255 (about 0.5) and blue 0, fully
  // opaque.
  return Colour{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1.0};
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Blends alpha too; t is not clamped, so values outside 0..1 extrapolate.
Colour mix(const Colour& a, const Colour& b, double t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour shadeColour(const Colour& c, double factor) {
  // Above 1 the factor moves each channel toward white, below 1 toward black: 0.5 becomes 0.6 at
  // 1.2 and 0.4 at 0.8. A factor of 2 already gives white.
  auto f = [factor](double v) { return std::clamp(factor >= 1 ? v + (1 - v) * (factor - 1) : v * factor, 0.0, 1.0); };
  return Colour{f(c.r), f(c.g), f(c.b), c.a};
}
