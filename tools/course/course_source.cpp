// course_source.cpp -- reads a course source, one statement a line: what to paint, the height field, the holes.
#include "course/course_source.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "course/surface_code.h"
#include "runtime/regular_file.h"

namespace course_builder {

// Ends in a colon and a space so that a message can be appended directly.
std::string CourseSource::where(int line) const { return name + ":" + std::to_string(line) + ": "; }

namespace {

// A cursor over the words of one statement. Each read takes the next word and moves on, and a
// refusal goes through fail, which adds the source name and line.
class LineReader {
 public:
  LineReader(const CourseSource& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), words_(std::move(words)) {}

  bool done() const { return next_ >= words_.size(); }
  size_t left() const { return words_.size() - next_; }

  // Takes one word as a finite number, and the word must be used up whole: "12abc" parses as 12
  // with 3 characters left over and is refused.
  double number(const char* what) {
    if (done()) fail(std::string("missing ") + what);
    const std::string& word = words_[next_++];
    size_t used = 0;
    double value = 0;
    try {
      value = std::stod(word, &used);
    } catch (const std::exception&) {
      // A word from the stream is never empty, so a used count of 0 always fails the length test
      // below.
      used = 0;
    }
    if (used != word.size()) fail(std::string("'") + word + "' is not a number (" + what + ")");
    // std::stod accepts "nan" and "inf". They must stop here, since a NaN would slip through the
    // range comparisons that follow.
    if (!std::isfinite(value)) fail(std::string("'") + word + "' is not a finite number (" + what + ")");
    return value;
  }

  // A number from least to most, both included.
  double number(const char* what, double least, double most) {
    double value = number(what);
    // The cursor has already moved past the word, so the message quotes the one before it.
    if (value < least || value > most) {
      fail(std::string(what) + " " + words_[next_ - 1] + " is outside " + text(least) + " to " + text(most));
    }
    return value;
  }

  // A number above 0, up to most.
  double size(const char* what, double most) {
    double value = number(what);
    if (value <= 0 || value > most) {
      fail(std::string(what) + " " + words_[next_ - 1] + " is not above 0 and at most " + text(most));
    }
    return value;
  }

  // Allows the margin off the map, so x and z may each run from -256 to 768.
  Point point() {
    Point p;
    p.x = number("x", -kCoordinateMargin, kMapYards + kCoordinateMargin);
    p.z = number("z", -kCoordinateMargin, kMapYards + kCoordinateMargin);
    return p;
  }

  // A point on the map itself, as a tee or a pin must be.
  Point pointOnMap(const char* what) {
    Point p = point();
    // The far edge is excluded: 511.9 lies in the last pixel, while 512 would index one past it.
    if (p.x < 0 || p.z < 0 || p.x >= kMapYards || p.z >= kMapYards) {
      fail(std::string(what) + " (" + text(p.x) + ", " + text(p.z) + ") is off the map");
    }
    return p;
  }

  // Takes the rest of the statement, so nothing can follow a list of points. The count is checked
  // before any point is read, which bounds the list's size.
  std::vector<Point> points(size_t least) {
    if (left() % 2 != 0) fail("points come in x z pairs");
    if (left() / 2 > kMostPoints) fail("more than " + std::to_string(kMostPoints) + " points");
    std::vector<Point> result;
    while (!done()) result.push_back(point());
    if (result.size() < least) fail("needs at least " + std::to_string(least) + " points");
    return result;
  }

  // Call after the last expected word, or surplus words would be silently ignored.
  void end() {
    if (!done()) fail("unexpected '" + words_[next_] + "'");
  }

  [[noreturn]] void fail(const std::string& message) const { throw SourceError(source_.where(line_) + message); }

  static std::string text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
  }

 private:
  // Held by reference, so a reader must not outlive its source. The words are its own.
  const CourseSource& source_;
  int line_;
  std::vector<std::string> words_;
  // Word 0 is the keyword that chose the reader, so reading starts after it.
  size_t next_ = 1;
};

// Expects a reader whose word 0 is the form, leaving the cursor on the first coordinate or width.
PaintedShape readShape(LineReader& in, int kind, const std::string& form, int line) {
  PaintedShape shape;
  shape.kind = kind;
  shape.line = line;
  if (form == "ellipse" || form == "rect") {
    shape.form = form == "ellipse" ? PaintedShape::kEllipse : PaintedShape::kRect;
    shape.centre = in.point();
    shape.rx = in.size("size across", kLargestSize);
    shape.rz = in.size("size along", kLargestSize);
    // The turn is optional and stays 0 when no word is left.
    if (!in.done()) shape.angle = in.number("turn", -kLargestTurn, kLargestTurn);
    in.end();
  } else if (form == "band" || form == "quadband") {
    shape.form = form == "band" ? PaintedShape::kBand : PaintedShape::kQuadBand;
    shape.width = in.size("width", kLargestSize);
    shape.points = in.points(2);
    // One start plus two points per curve makes an odd count: 5 points give two curves. The
    // minimum of 2 above therefore becomes 3 for this form.
    if (shape.form == PaintedShape::kQuadBand && shape.points.size() % 2 != 1) {
      in.fail("a quadratic band is a start point then control and end pairs");
    }
  } else if (form == "area" || form == "polygon") {
    shape.form = form == "area" ? PaintedShape::kArea : PaintedShape::kPolygon;
    shape.points = in.points(3);
  } else {
    in.fail("unknown shape '" + form + "' (ellipse, rect, band, quadband, area, polygon)");
  }
  return shape;
}

}  // namespace

// Handles one line at a time and throws at the first refusal, so a returned source has passed the
// checks of each statement. Shapes keep their source order, which matters because later ones paint
// over earlier ones.
CourseSource parseCourseSource(const std::string& text, const std::string& name) {
  CourseSource source;
  source.name = name;
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  while (std::getline(lines, raw)) {
    ++line;
    // Drops a comment before splitting into words. Blank and comment lines still count, so
    // messages match the file's numbering.
    size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream wordStream(raw);
    std::vector<std::string> words;
    for (std::string w; wordStream >> w;) words.push_back(w);
    if (words.empty()) continue;
    LineReader in(source, line, words);
    // Tested before the verb is known: once 4096 shapes, heights and holes are stored, a further
    // statement of any sort is refused.
    if (source.shapes.size() + source.heights.size() + source.holes.size() >= kMostStatements) {
      in.fail("more than " + std::to_string(kMostStatements) + " shapes, heights and holes");
    }
    const std::string& verb = words[0];
    if (verb == "base") {
      if (source.baseLine != 0) in.fail("the base is given twice");
      // The assignment inside the test stores the kind; kindByName's 0 counts as unknown. The word
      // count goes first, to keep words[1] in bounds.
      if (words.size() < 2 || !(source.baseKind = kindByName(words[1]))) in.fail("base needs a surface kind");
      // Dropping the verb puts the kind in slot 0, so the reader starts at the height.
      LineReader rest(source, line, std::vector<std::string>(words.begin() + 1, words.end()));
      source.baseHeight = rest.number("height", 0, kHighestHeight);
      rest.end();
      source.baseLine = line;
    } else if (verb == "heightstep") {
      double step = in.number("height bytes per step");
      in.end();
      // The range tests come before the cast, which would be undefined for a double too large for
      // int. A step of 4.5 casts to 4, differs and is refused.
      if (step < 1 || step > 64 || step != static_cast<int>(step)) in.fail("the height step is a whole 1-64");
      source.heightStep = static_cast<int>(step);
    } else if (verb == "greenstep") {
      double step = in.number("height bytes per step on greens");
      in.end();
      // A step of 0 cannot be written, so 0 keeps its meaning of following heightStep.
      if (step < 1 || step > 64 || step != static_cast<int>(step)) in.fail("the green's height step is a whole 1-64");
      source.greenStep = static_cast<int>(step);
    } else if (verb == "hill" || verb == "ridge" || verb == "slope" || verb == "contour") {
      HeightFeature f;
      f.line = line;
      std::vector<std::string> featureWords = words;
      if (verb == "contour") {
        // contour hill|ridge|slope ...: the same feature, on greens only.
        f.contour = true;
        if (words.size() < 2 || (words[1] != "hill" && words[1] != "ridge" && words[1] != "slope")) {
          in.fail("a contour is a hill, ridge or slope");
        }
        // Without its prefix a contour reads like a plain feature: "contour hill 10 20 5 1"
        // becomes "hill 10 20 5 1".
        featureWords.erase(featureWords.begin());
      }
      LineReader fin(source, line, featureWords);
      const std::string& form = featureWords[0];
      f.a = fin.point();
      if (form == "hill") {
        f.form = HeightFeature::kHill;
      } else {
        f.form = form == "ridge" ? HeightFeature::kRidge : HeightFeature::kSlope;
        f.b = fin.point();
      }
      // A slope has no radius word; its rise follows the second point directly.
      if (f.form != HeightFeature::kSlope) {
        f.radius = fin.size("radius", kLargestSize);
      }
      f.rise = fin.number("rise", -kHighestHeight, kHighestHeight);
      fin.end();
      source.heights.push_back(f);
    } else if (verb == "hole") {
      HoleMark hole;
      hole.line = line;
      double number = in.number("hole number", 1, kHoleNumbers);
      if (number != std::floor(number)) in.fail("the hole number is a whole 1-18");
      hole.number = static_cast<int>(number);
      hole.tee = in.pointOnMap("the tee");
      hole.pin = in.pointOnMap("the pin");
      in.end();
      source.holes.push_back(hole);
    } else if (int kind = kindByName(verb)) {
      if (words.size() < 2) in.fail("needs a shape");
      LineReader rest(source, line, std::vector<std::string>(words.begin() + 1, words.end()));
      source.shapes.push_back(readShape(rest, kind, words[1], line));
    } else {
      in.fail("unknown statement '" + verb + "'");
    }
  }
  // Lines count from 1, so a baseLine of 0 means no base was given. The base may stand anywhere
  // among the statements.
  if (source.baseLine == 0) throw SourceError(name + ": no base surface (base KIND HEIGHT)");
  return source;
}

// Reads in blocks and closes the file before throwing for a read error or excess length.
std::string readCourseSourceFile(const std::string& path) {
  std::string why;
  std::FILE* in = openRegularFile(path, &why);
  if (!in) throw SourceError(why.empty() ? path + ": cannot be read" : why);
  std::string text;
  char block[4096];
  // Reading goes on at exactly the limit, so one more byte shows the file to be too long. The text
  // never grows past the limit by more than one block.
  for (size_t n; text.size() <= kMaxSourceBytes && (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
  // The error flag must be read before fclose, which ends the stream. A short read alone does not
  // tell an error from the end of the file.
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) throw SourceError(path + ": cannot be read");
  if (text.size() > kMaxSourceBytes) {
    throw SourceError(path + ": longer than a course source may be (" + std::to_string(kMaxSourceBytes) + " bytes)");
  }
  return text;
}

}  // namespace course_builder
