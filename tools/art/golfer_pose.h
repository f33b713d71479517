// golfer_pose.h -- the golfer's stances and frames read from swing.txt, and the 3D skeleton each frame puts him in.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "params.h"

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalised(Vec3 a) { return a * (1.0 / length(a)); }

// A body and its clothes (male.txt, female.txt).
struct Build {
  double scale, shoulderHalf, chestDepth, waistHalf, waistDepth, hipHalf, torso, neck, headRadius;
  double upperArm, foreArm, thigh, shin, upperArmWidth, foreArmWidth, thighWidth, shinWidth;
  bool skirt, ponytail, cap;
  Colour skin, hair, shirt, trousers, hat, shoes, glove, belt;
  static Build load(const std::string& path);
};

struct Stance {
  std::string name;
  double ankleX, stanceHalf, pelvisX, pelvisY, club;
};

// One frame's angles (degrees) and offsets, as swing.txt describes them.
struct Pose {
  std::string name;
  const Stance* stance = nullptr;
  double arm, hinge, shoulders, hips, tilt, shift, heel, look, trail, sole;
};

// The pose a fraction t of the way from a to b (same stance).
Pose blendPoses(const Pose& a, const Pose& b, double t);

struct Swing {
  std::vector<Stance> stances;
  std::vector<Pose> frames;  // in the game's order: full swing address first, putt last
  static Swing load(const std::string& path);
};

// Where every joint is in one frame, in world units with the ball at the origin.
struct Skeleton {
  Vec3 pelvis, leadHip, trailHip, leadKnee, trailKnee, leadAnkle, trailAnkle, leadToe, trailToe;
  Vec3 neck, leadShoulder, trailShoulder, leadElbow, trailElbow, leadHand, trailHand;
  Vec3 headCentre, face;  // face: unit vector the face looks along
  Vec3 up;                // the head's up
  Vec3 hipSide, hipFront, chestSide, chestFront, spine;
  Vec3 gripEnd, clubHead, clubDirection;
  Vec3 bladeDirection;  // heel to toe of the club head: across the swing plane, away from the golfer
};

Skeleton poseSkeleton(const Build& build, const Pose& pose);
