// measure_clubs.cpp -- plays every club on flat fairway and rough and prints how far the ball carries and rolls, the short-shot curves and the wind's push.
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  gravity = kCourseGravity;
  if (argc > 1 && std::string(argv[1]) == "curve") {
    printCurves();
    return 0;
  }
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
