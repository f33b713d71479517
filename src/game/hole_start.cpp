// hole_start.cpp -- the start of a hole: HUD, course group, ball, shadow, pin, golfer and scenery, the first aim.
#include "game/course_tables.h"
#include "game/golf.h"

namespace {
// The golfer's sprite is made with his putting stance; the hole's first
// aim gives it the stance of the club.
constexpr int32_t kGolferFirstImage = golf_images::kMaleGolfer + golf_images::kPuttStanceFrame;

// Heights in world units of the course sprites, and their smallest scales.
constexpr Fixed kBallHeight = 3640;
constexpr Fixed kBallMinScale = 20480;
constexpr Fixed kStandingHeight = 0xFFFC;  // flag and golfer, about two map pixels
constexpr Fixed kFlagMinScale = 4096;
// Near the hole the flag grows no larger than half its picture (about 45
// pixels, half the golfer's height), so that on a short putt it does not
// stand over the golfer as a block.
constexpr Fixed kFlagMaxScale = 0x4000;
constexpr Fixed kMapBallScale = 8192;
constexpr Fixed kMapFlagScale = 5461;
constexpr int32_t kShadowOpacity = 0x4000;
}  // namespace

void Golf::startHole() {
  int32_t h = holeIndex;
  const HoleLayout& hole = holeLayout(h);
  hudHole->setNumber(h + 1);
  Ref<StringBuffer> par = make<StringBuffer>(*String::literal("Par "));
  par->append(holePar(h));
  par->append(*String::literal(" - "));
  hudPar->setText(par->toString());

  strokes = 0;
  state = StateAiming;
  if (courseView) {
    courseView->removeAllChildren();
    courseView->removeFromParent();
  }
  if (mapView) {
    mapView->removeAllChildren();
    mapView->removeFromParent();
  }
  Ref<String> group = holeGroupName(h);
  if (loadedHoleGroup && loadedHoleGroup->equals(group.get())) {
    mapView->addChild(course);
  } else {
    loadHoleGroup(group);
  }
  addChild(courseView);

  ballShadow = nullptr;
  ballShadow = addCourseSprite(golf_images::kBallShadow, hole.teeX, hole.teeZ, kBallHeight, kBallMinScale);
  ballShadow->setOpacity(kShadowOpacity);
  ballSprite = nullptr;
  ballSprite = addCourseSprite(golf_images::kBall, hole.teeX, hole.teeZ, kBallHeight, kBallMinScale);
  mapShadow = nullptr;
  mapShadow = addMapSprite(mapView, golf_images::kBallShadow, hole.teeX, hole.teeZ, 0, kBallMinScale);
  mapShadow->setScale(kMapBallScale);
  mapShadow->setOpacity(kShadowOpacity);
  mapBall = nullptr;
  mapBall = addMapSprite(mapView, golf_images::kBall, hole.teeX, hole.teeZ, 0, kBallMinScale);
  mapBall->setScale(kMapBallScale);
  pinSprite = nullptr;
  pinSprite = addCourseSprite(golf_images::kFlag, hole.pinX, hole.pinZ, kStandingHeight, kFlagMinScale);
  pinSprite->setMaxScale(kFlagMaxScale);
  pinSprite->snapToPixel = 1;
  pinSprite->shadow = 1;
  Ref<Vsprite> mapFlag = addMapSprite(mapView, golf_images::kFlag, hole.pinX, hole.pinZ, 0, kMapFlagScale);
  mapFlag->snapToPixel = 1;
  mapFlag->setScale(kMapFlagScale);
  golfer = nullptr;
  golfer = addCourseSprite(kGolferFirstImage, hole.teeX, hole.teeZ, kStandingHeight, kFixedOne);
  golfer->setMaxScale(kFixedOne);
  golfer->shadow = 1;

  aimAt(hole.aimX << kFixedShift, hole.aimZ << kFixedShift);

  // Two decorations by the tee: 4 map pixels left of the ball and 2 2/3
  // ahead, 6 2/3 high; 3 1/3 right, 2 2/3 ahead, 1 high.
  addSpriteNearBall(golf_images::kTree, -131064, -87376, 218440, 1);
  addSpriteNearBall(golf_images::kBag, 109220, -87376, 32766, 1);

  wipeLeftToRight();
  if (!overlaysHidden && !aimHelp->hasParent()) {
    aimHelp->selectByTag(kKeypadAction);
    showPanel(aimHelp);
  }
  flushKeys();
}

Ref<Vsprite> Golf::addMapSprite(Ref<Vsprite> parentSprite, int32_t image, int32_t px, int32_t py, int32_t spriteTag,
                                Fixed spriteMinScale) {
  Ref<Vsprite> sprite = make<Vsprite>();
  sprite->setImage(images, image);
  sprite->setPosition(px, py);
  sprite->setTag(spriteTag);
  sprite->setMinScale(spriteMinScale);
  parentSprite->addChild(sprite);
  return sprite;
}

Ref<Vsprite> Golf::addCourseSprite(int32_t image, int32_t px, int32_t pz, Fixed spriteHeight, Fixed spriteMinScale) {
  Ref<Vsprite> sprite = make<Vsprite>();
  placeCourseSprite(sprite, image, px << kFixedShift, pz << kFixedShift, spriteHeight, spriteMinScale);
  return sprite;
}

Ref<Vsprite> Golf::addSpriteNearBall(int32_t image, Fixed across, Fixed along, Fixed spriteHeight,
                                     Fixed spriteMinScale) {
  Fixed wx = ballSprite->getWorldX() + courseView->rotateX(across, along);
  Fixed wz = ballSprite->getWorldZ() + courseView->rotateZ(across, along);
  Ref<Vsprite> sprite = make<Vsprite>();
  placeCourseSprite(sprite, image, wx, wz, spriteHeight, spriteMinScale);
  return sprite;
}

void Golf::placeCourseSprite(Ref<Vsprite> sprite, int32_t image, Fixed wx, Fixed wz, Fixed spriteHeight,
                             Fixed spriteMinScale) {
  sprite->setImage(images, image);
  // Decoded now, before the wipe shows the hole, rather than by the first
  // frame that draws the sprite.
  if (images) images->getDecodedImage(image);
  // A missing picture (a damaged or absent image library) has no height:
  // scale 0, and the sprite is not drawn.
  int64_t imageHeight = sprite->getHeight();
  sprite->setScale(imageHeight == 0 ? 0
                                    : static_cast<int32_t>((static_cast<int64_t>(spriteHeight) << kFixedShift) /
                                                           (imageHeight << kFixedShift)));
  sprite->setMinScale(spriteMinScale);
  sprite->setWorldPosition(wx, course->heightAt(wx, wz), wz);
  courseView->addChild(sprite);
}
