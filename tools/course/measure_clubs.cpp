// measure_clubs.cpp -- plays every club on flat fairway and rough and prints how far the ball carries and rolls, the short-shot curves and the wind's push; writes the help's club table and the game's carry table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "course/build_course.h"
#include "course/vector.h"
#include "course/vphob.h"
#include "swf/course_fixture.h"

namespace {

using namespace course_fixture;

constexpr Fixed kFrameTime = 16 << 5;  // one frame of 16 ms, as the game steps the ball

struct Club {
  const char* label;
  int32_t nominal, angle;
};
constexpr Club kClubs[] = {{"1W-250", 8191500, 1092}, {"3W-230", 7536180, 1365}, {"3i-200", 6553200, 1456},
                           {"4i-185", 6061710, 1820}, {"5i-170", 5570220, 2184}, {"6i-155", 5078730, 2548},
                           {"7i-140", 4587240, 2912}, {"8i-125", 4095750, 3276}, {"9i-110", 3604260, 3640},
                           {"PW-60", 1965960, 5461},  {"PT-100", 1092200, 0}};

Ref<VpolyTerrain> flatCourse(const char* kind) {
  std::string text = std::string("base ") + kind + " 16\n";
  course_builder::BuiltCourse built = course_builder::buildCourse(course_builder::parseCourseSource(text, "flat"));
  return loadCourse(built.bytes, groundTextures());
}

// Yards (map pixels) carried before the first touch of the ground and in
// all until the ball rests (as the game judges rest), shot up the map from near its bottom edge.
void play(VpolyTerrain& course, const Club& club, int32_t power, double& carry, double& total, Fixed crossWind = 0,
          double* drift = nullptr) {
  Ref<Vphob> body = make<Vphob>();
  body->setTerrain(Ref<VpolyTerrain>(&course));
  const Fixed startX = 256 << 15, startZ = 500 << 15;
  body->setPosition(startX, course.heightAt(startX, startZ), startZ);
  launchShot(*body, club.nominal, club.angle, power, 0);
  body->wind->x = crossWind;
  carry = -1;
  // At rest as the game judges it: 30 frames without moving 909 units.
  Fixed restAt = 0;
  int restFrames = 0;
  for (int frame = 0; frame < 60 * 60 && restFrames < 30; ++frame) {
    body->step(kFrameTime);
    Fixed travelled = startZ - body->position->z;
    if (body->onGround && carry < 0) carry = travelled / 32768.0;
    total = travelled / 32768.0;
    if (drift) *drift = (body->position->x - startX) / 32768.0;
    if (travelled - restAt >= 910 || restAt - travelled >= 910) {
      restAt = travelled;
      restFrames = 0;
    } else {
      ++restFrames;
    }
  }
}

// "measure_clubs curve": the total run of the wedge and the putter at every
// power from 1 to 200 on flat fairway, rough and green: the table the round
// bot (tools/bot/) plays its short shots and putts from.
void printCurves() {
  Ref<VpolyTerrain> grounds[] = {flatCourse("fairway"), flatCourse("rough"), flatCourse("green")};
  std::printf("| power | PW fairway | PW rough | PW green | PT fairway | PT rough | PT green |\n|---|---|---|---|---|---|---|\n");
  for (int32_t power = 1; power <= 200; ++power) {
    std::printf("| %d |", power);
    for (int club : {9, 10}) {
      for (Ref<VpolyTerrain>& ground : grounds) {
        double carry, total;
        play(*ground, kClubs[club], power, carry, total);
        std::printf(" %.2f |", total);
      }
    }
    std::printf("\n");
  }
}

// "measure_clubs wind": how far a wind straight across from the left, of
// the HUD's strength 1 to 8 (the ball's wind is three times the strength),
// pushes each club's shot to the right by the time it rests on flat
// fairway, at full power and, for the wedge, at part of it.
void printWind() {
  Ref<VpolyTerrain> fairway = flatCourse("fairway");
  std::printf("| club | power | total | drift at wind 2 | 4 | 8 |\n|---|---|---|---|---|---|\n");
  for (int club = 0; club < 10; ++club) {
    for (int32_t power : {200, 150, 100, 50}) {
      if (club < 9 && power != 200) continue;
      double carry, total, drift[3];
      for (int w = 0; w < 3; ++w) play(*fairway, kClubs[club], power, carry, total, (2 << w) * 98304, &drift[w]);
      play(*fairway, kClubs[club], power, carry, total);
      std::printf("| %s | %d%% | %.1f | %.2f | %.2f | %.2f |\n", kClubs[club].label, power / 2, total, drift[0], drift[1],
                  drift[2]);
    }
  }
}

// A full swing on flat ground with no wind, in world units: where the ball
// first touches the ground and where it rests (as the game judges rest).
struct FullSwing {
  Fixed carry = 0, total = 0;
};
FullSwing fullSwing(VpolyTerrain& course, const Club& club, int32_t power = 200) {
  Ref<Vphob> body = make<Vphob>();
  body->setTerrain(Ref<VpolyTerrain>(&course));
  const Fixed startX = 256 << 15, startZ = 500 << 15;
  body->setPosition(startX, course.heightAt(startX, startZ), startZ);
  launchShot(*body, club.nominal, club.angle, power, 0);
  FullSwing swing;
  bool landed = false;
  Fixed restAt = 0;
  int restFrames = 0;
  for (int frame = 0; frame < 60 * 60 && restFrames < 30; ++frame) {
    body->step(kFrameTime);
    Fixed travelled = startZ - body->position->z;
    if (body->onGround && !landed) {
      landed = true;
      swing.carry = travelled;
    }
    swing.total = travelled;
    if (travelled - restAt >= 910 || restAt - travelled >= 910) {
      restAt = travelled;
      restFrames = 0;
    } else {
      ++restFrames;
    }
  }
  return swing;
}

int yards(Fixed distance) { return (distance + (1 << 14)) >> 15; }

// The club's short name, as the help lists the bag: "1W" of "1W-250".
std::string shortName(const Club& club) {
  std::string label = club.label;
  return label.substr(0, label.find('-'));
}

// "measure_clubs data HELP_IN HELP_OUT HEADER_OUT", at build time: the help
// text with its line "@MEASURED_CLUBS@" replaced by what each club really
// does, and the game's header of the carries its aim line shows. Fails when
// the help has no such line, so that the table cannot silently go missing.
int writeData(const char* helpIn, const char* helpOut, const char* headerOut) {
  const std::string kMarker = "@MEASURED_CLUBS@";
  std::ifstream in(helpIn, std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  std::string help = source.str();
  size_t at = help.find(kMarker + "\n");
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "measure_clubs: %s has no line %s\n", helpIn, kMarker.c_str());
    return 1;
  }
  Ref<VpolyTerrain> fairway = flatCourse("fairway");
  Ref<VpolyTerrain> rough = flatCourse("rough");
  Ref<VpolyTerrain> green = flatCourse("green");
  std::string table;
  std::string header =
      "// measured_clubs.h -- made by the build (measure_clubs): how far each club's full swing carries.\n"
      "#pragma once\n\n#include \"runtime/fixed.h\"\n\n"
      "// World units from the ball to where a full swing first lands, on flat\n"
      "// fairway with no wind; for the putter, where its full putt stops on a\n"
      "// flat green. Club order as in the bag, the putter last.\n"
      "constexpr Fixed kMeasuredCarry[] = {";
  int count = static_cast<int>(sizeof kClubs / sizeof kClubs[0]);
  // Every club at every power 0-200: the carry on flat fairway (the
  // putter's roll on a flat green), for the meter's target tick.
  std::string curves =
      "\n// The same at every power P from 0 to 200 (index P), club by club: where\n"
      "// the meter's tick for a distance stands.\n"
      "constexpr Fixed kMeasuredCarryCurve[][201] = {\n";
  for (int i = 0; i < count; ++i) {
    curves += "    {0";
    for (int32_t power = 1; power <= 200; ++power) {
      FullSwing swing = fullSwing(kClubs[i].angle == 0 ? *green : *fairway, kClubs[i], power);
      curves += ", " + std::to_string(kClubs[i].angle == 0 ? swing.total : swing.carry);
    }
    curves += i + 1 < count ? "},\n" : "}};\n";
  }
  for (int i = 0; i < count; ++i) {
    const Club& club = kClubs[i];
    char line[128];
    Fixed carry;
    if (club.angle == 0) {
      FullSwing onGreen = fullSwing(*green, club);
      carry = onGreen.total;
      std::snprintf(line, sizeof line, "%s: rolls %d on the green (%d feet)\n", shortName(club).c_str(),
                    yards(onGreen.total), (onGreen.total + 5461) / 10922);
    } else {
      FullSwing onFairway = fullSwing(*fairway, club);
      FullSwing inRough = fullSwing(*rough, club);
      carry = onFairway.carry;
      std::snprintf(line, sizeof line, "%s: %d, %d (%d)\n", shortName(club).c_str(), yards(onFairway.carry),
                    yards(onFairway.total), yards(inRough.total));
    }
    table += line;
    header += std::to_string(carry) + (i + 1 < count ? ", " : "};\n");
  }
  header += curves;
  help.replace(at, kMarker.size() + 1, table);
  std::ofstream helpFile(helpOut, std::ios::binary);
  helpFile << help;
  std::ofstream headerFile(headerOut, std::ios::binary);
  headerFile << header;
  if (!helpFile || !headerFile) {
    std::fprintf(stderr, "measure_clubs: cannot write %s or %s\n", helpOut, headerOut);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gravity = kCourseGravity;
  if (argc > 1 && std::string(argv[1]) == "curve") {
    printCurves();
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "data") return writeData(argv[2], argv[3], argv[4]);
  if (argc > 1 && std::string(argv[1]) == "wind") {
    printWind();
    return 0;
  }
  Ref<VpolyTerrain> fairway = flatCourse("fairway");
  Ref<VpolyTerrain> rough = flatCourse("rough");
  std::printf("| club | power | fairway carry | fairway total | rough carry | rough total |\n|---|---|---|---|---|---|\n");
  for (const Club& club : kClubs) {
    for (int32_t power : {200, 180}) {
      double fc, ft, rc, rt;
      play(*fairway, club, power, fc, ft);
      play(*rough, club, power, rc, rt);
      std::printf("| %s | %d%% | %.0f | %.0f | %.0f | %.0f |\n", club.label, power / 2, fc, ft, rc, rt);
    }
  }
  // Putts and short wedges are played with part of the power: how far they go.
  std::printf("\n| club | power | fairway carry | fairway total | rough carry | rough total |\n|---|---|---|---|---|---|\n");
  for (int club : {9, 10}) {
    for (int32_t power : {150, 100, 50, 25, 10}) {
      double fc, ft, rc, rt;
      play(*fairway, kClubs[club], power, fc, ft);
      play(*rough, kClubs[club], power, rc, rt);
      std::printf("| %s | %d%% | %.0f | %.1f | %.0f | %.1f |\n", kClubs[club].label, power / 2, fc, ft, rc, rt);
    }
  }
  return 0;
}
