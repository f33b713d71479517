// golfer_pose.cpp -- the golfer's stances and frames read from swing.txt, and the 3D skeleton each frame puts him in.
#include "golfer_pose.h"

#include <algorithm>

#include "canvas.h"

namespace {

constexpr double kDegree = M_PI / 180.0;
const Vec3 kUp{0, 1, 0};
const Vec3 kTarget{0, 0, 1};

// Rotates v about the unit axis by angle (radians), right-handed.
Vec3 rotate(Vec3 v, Vec3 axis, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1 - c));
}

// Two-bone reach from root toward goal: the middle joint bends toward pole.
// Out of reach, the limb points straight at the goal: a leg is cut short
// there (the foot lifts), an arm is stretched to it (the hands stay on the
// club, which matters more to the eye than a few per cent of arm length).
Vec3 bend(Vec3 root, Vec3& goal, double first, double second, Vec3 pole, bool stretch) {
  Vec3 toGoal = goal - root;
  double d = length(toGoal);
  Vec3 dir = normalised(toGoal);
  if (d >= first + second - 1e-6) {
    if (stretch) return root + dir * (d * first / (first + second));
    goal = root + dir * (first + second - 1e-6);
    return root + dir * first;
  }
  double along = (first * first - second * second + d * d) / (2 * d);
  double side = std::sqrt(std::max(0.0, first * first - along * along));
  Vec3 towardPole = pole - dir * dot(pole, dir);
  if (length(towardPole) < 1e-9) towardPole = kUp;
  return root + dir * along + normalised(towardPole) * side;
}

struct Frame {
  Vec3 pelvis, spine, neck, chestSide, chestFront, hipSide, hipFront;
};

// The trunk of a pose: hips turned about the vertical, the spine leaning
// toward the ball, the shoulders turned about the spine.
Frame trunk(const Build& b, const Pose& pose) {
  const Stance& st = *pose.stance;
  double s = b.scale;
  Frame f;
  f.pelvis = Vec3{st.pelvisX * s, st.pelvisY * s, pose.shift * s};
  double hips = pose.hips * kDegree;
  // Turning away from the target swings the chest from facing the ball (+x)
  // round toward the camera (-z).
  f.hipFront = Vec3{std::cos(hips), 0, -std::sin(hips)};
  f.hipSide = Vec3{std::sin(hips), 0, std::cos(hips)};
  double tilt = pose.tilt * kDegree;
  f.spine = Vec3{std::sin(tilt), std::cos(tilt), 0};
  f.neck = f.pelvis + f.spine * (b.torso * s);
  Vec3 front0{std::cos(tilt), -std::sin(tilt), 0};
  double turn = pose.shoulders * kDegree;
  f.chestSide = kTarget * std::cos(turn) + front0 * std::sin(turn);
  f.chestFront = front0 * std::cos(turn) - kTarget * std::sin(turn);
  return f;
}

Vec3 shoulderCentre(const Build& b, const Frame& f) { return f.neck - f.spine * (0.05 * b.scale); }

}  // namespace

Build Build::load(const std::string& path) {
  Params p = Params::load(path);
  Build b{};
  b.scale = p.number("scale");
  b.shoulderHalf = p.number("shoulderHalf");
  b.chestDepth = p.number("chestDepth");
  b.waistHalf = p.number("waistHalf");
  b.waistDepth = p.number("waistDepth");
  b.hipHalf = p.number("hipHalf");
  b.torso = p.number("torso");
  b.neck = p.number("neck");
  b.headRadius = p.number("headRadius");
  b.upperArm = p.number("upperArm");
  b.foreArm = p.number("foreArm");
  b.thigh = p.number("thigh");
  b.shin = p.number("shin");
  b.upperArmWidth = p.number("armWidth", 0);
  b.foreArmWidth = p.number("armWidth", 1);
  b.thighWidth = p.number("legWidth", 0);
  b.shinWidth = p.number("legWidth", 1);
  b.skirt = p.number("skirt") != 0;
  b.ponytail = p.number("ponytail") != 0;
  b.cap = p.number("cap") != 0;
  b.skin = p.colour("skin");
  b.hair = p.colour("hair");
  b.shirt = p.colour("shirt");
  b.trousers = p.colour("trousers");
  b.hat = p.colour("hat");
  b.shoes = p.colour("shoes");
  b.glove = p.colour("glove");
  b.belt = p.colour("belt");
  return b;
}

Swing Swing::load(const std::string& path) {
  Params p = Params::load(path);
  Swing swing;
  for (const auto& v : p.lines("stance")) {
    if (v.size() != 6) fail(path + ": a stance has a name and 5 numbers");
    Stance st;
    st.name = v[0];
    st.ankleX = Params::toNumber(v[1], path);
    st.stanceHalf = Params::toNumber(v[2], path);
    st.pelvisX = Params::toNumber(v[3], path);
    st.pelvisY = Params::toNumber(v[4], path);
    st.club = Params::toNumber(v[5], path);
    swing.stances.push_back(st);
  }
  for (const auto& v : p.lines("frame")) {
    if (v.size() != 12) fail(path + ": a frame has a name, a stance and 10 numbers");
    Pose pose;
    pose.name = v[0];
    for (const Stance& st : swing.stances) {
      if (st.name == v[1]) pose.stance = &st;
    }
    if (!pose.stance) fail(path + ": frame " + v[0] + " names no known stance");
    double* fields[] = {&pose.arm, &pose.hinge, &pose.shoulders, &pose.hips,
                        &pose.tilt, &pose.shift, &pose.heel, &pose.look, &pose.trail, &pose.sole};
    for (int i = 0; i < 10; ++i) *fields[i] = Params::toNumber(v[2 + i], path + ": frame " + v[0]);
    swing.frames.push_back(pose);
  }
  return swing;
}

Pose blendPoses(const Pose& a, const Pose& b, double t) {
  Pose p = b;
  auto lerp = [t](double x, double y) { return x + (y - x) * t; };
  p.arm = lerp(a.arm, b.arm);
  p.hinge = lerp(a.hinge, b.hinge);
  p.shoulders = lerp(a.shoulders, b.shoulders);
  p.hips = lerp(a.hips, b.hips);
  p.tilt = lerp(a.tilt, b.tilt);
  p.shift = lerp(a.shift, b.shift);
  p.heel = lerp(a.heel, b.heel);
  p.look = lerp(a.look, b.look);
  p.sole = lerp(a.sole, b.sole);
  return p;
}

Skeleton poseSkeleton(const Build& b, const Pose& pose) {
  const Stance& st = *pose.stance;
  double s = b.scale;
  Skeleton k;
  Frame f = trunk(b, pose);
  k.pelvis = f.pelvis;
  k.spine = f.spine;
  k.neck = f.neck;
  k.chestSide = f.chestSide;
  k.chestFront = f.chestFront;
  k.hipSide = f.hipSide;
  k.hipFront = f.hipFront;

  // The arms swing round the middle of the shoulders in one plane through
  // a line along the target line; the plane and the hands' radius come from
  // the address pose of the stance, so that the club head rests on that
  // line there: on the ball's own at impact, and `sole` inside it (toward
  // the golfer) at address, where the camera behind the ball would
  // otherwise see the club head in front of the ball and nothing of it.
  Pose address = pose;
  address.arm = address.hinge = address.shoulders = address.hips = address.shift = address.look = 0;
  Vec3 hub0 = shoulderCentre(b, trunk(b, address));
  Vec3 low{-pose.sole, 0, 0};
  Vec3 plane = normalised(Vec3{hub0.x - low.x, hub0.y, 0});
  double radius = length(Vec3{hub0.x - low.x, hub0.y, 0}) - st.club;
  Vec3 hub = shoulderCentre(b, f);
  double arm = pose.arm * kDegree;
  double club = (pose.arm + pose.hinge) * kDegree;
  // Positive angles carry the hands up the plane away from the target.
  Vec3 hands = hub + (plane * -std::cos(arm) + kTarget * -std::sin(arm)) * radius;
  k.clubDirection = plane * -std::cos(club) + kTarget * -std::sin(club);
  k.leadHand = hands;
  k.trailHand = hands + k.clubDirection * (0.075 * s);
  k.gripEnd = hands - k.clubDirection * 0.05;
  k.clubHead = hands + k.clubDirection * st.club;
  k.bladeDirection = normalised(cross(kTarget, plane)) * -1;
  if (k.bladeDirection.x < 0) k.bladeDirection = k.bladeDirection * -1;

  k.leadShoulder = k.neck - k.spine * (0.05 * s) + k.chestSide * (b.shoulderHalf * s);
  k.trailShoulder = k.neck - k.spine * (0.05 * s) - k.chestSide * (b.shoulderHalf * s);
  // Elbows hang toward the ground and a little toward the body.
  Vec3 elbowPole = normalised(Vec3{0, -1, 0} + (k.pelvis - k.neck) * 0.3);
  Vec3 lead = k.leadHand, trail = k.trailHand;
  k.leadElbow = bend(k.leadShoulder, lead, b.upperArm * s, b.foreArm * s, elbowPole, true);
  k.trailElbow = bend(k.trailShoulder, trail, b.upperArm * s, b.foreArm * s, elbowPole + k.chestSide * -0.4, true);
  k.leadHand = lead;
  k.trailHand = trail;

  // Feet stay planted; the trail heel rolls up onto the toe in the finish.
  k.leadAnkle = Vec3{st.ankleX * s, 0.07 * s, st.stanceHalf * s};
  k.trailAnkle = Vec3{st.ankleX * s, 0.07 * s, -st.stanceHalf * s};
  k.leadToe = k.leadAnkle + Vec3{0.16, -0.05, 0.06} * s;
  k.trailToe = k.trailAnkle + Vec3{0.17, -0.05, -0.02} * s;
  k.trailAnkle = k.trailAnkle + Vec3{0.07 * pose.heel, 0.12 * pose.heel, 0.06 * pose.heel} * s;
  k.leadHip = k.pelvis + k.hipSide * (b.hipHalf * s) - Vec3{0, 0.04 * s, 0};
  k.trailHip = k.pelvis - k.hipSide * (b.hipHalf * s) - Vec3{0, 0.04 * s, 0};
  // Knees flex forward over the toes; the trail knee follows the hips round
  // toward the target through the ball.
  Vec3 kneePole = normalised(Vec3{1, 0, 0} + k.hipFront);
  Vec3 ankle = k.leadAnkle;
  k.leadKnee = bend(k.leadHip, ankle, b.thigh * s, b.shin * s, kneePole, false);
  k.leadAnkle = ankle;
  ankle = k.trailAnkle;
  k.trailKnee = bend(k.trailHip, ankle, b.thigh * s, b.shin * s, kneePole + k.hipFront * 0.5, false);
  k.trailAnkle = ankle;

  // The head sits on the neck and watches the ball until after impact, then
  // turns toward the target.
  k.headCentre = k.neck + normalised(k.spine + Vec3{0.35, 0, 0}) * ((b.neck + b.headRadius) * s);
  Vec3 toBall = normalised(Vec3{0, 0, 0} - k.headCentre);
  k.face = normalised(rotate(toBall, kUp, -pose.look * kDegree) + Vec3{0, pose.look / 120.0, 0});
  k.up = normalised(k.spine + Vec3{0.2, 0.3, 0});
  return k;
}
