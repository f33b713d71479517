// drawart.cpp -- draws every picture of the image library "golf" into PNGs, writes their manifest, and draws the window icon.
//
//   drawart ASSETS_DIR OUT_DIR ICON.png TITLE_FONT.ttf
//
// OUT_DIR gets NN.png for every image and golf.manifest, one image a line
// in the library's order (game/golf_images.h): "path anchorX anchorY". The same sources always
// give the same bytes: nothing here reads the clock or a random source.
#include <cstdio>
#include <string>
#include <vector>

#include "aid_marks.h"
#include "canvas.h"
#include "game/golf_images.h"
#include "golfer_draw.h"
#include "golfer_pose.h"
#include "props.h"
#include "scenery.h"
#include "textures.h"
#include "title.h"

namespace {

using golf_images::kFullSwingFrames;
using golf_images::kGolferFrames;
constexpr int kIconSize = 64;

// Holds the numbering and the manifest for the whole run. A picture's number is simply how many
// were added before it, so the order of the add calls in main is the library's order, and
// expectNext only checks it.
struct Output {
  std::string dir;
  std::string manifest;
  int next = 0;

  // Stops the tool when the pictures drawn so far do not end where the
  // game expects the next one.
  void expectNext(int index, const char* what) {
    if (next != index) fail(std::string("the library's order is off before ") + what);
  }
  // Uses the picture up: its canvas is reduced in place, saved and then freed, so the caller must
  // not draw on or save it afterwards.
  void add(Picture& picture) {
    quantiseToLibrary(picture.canvas);
    char name[16];
    // Pads to two digits: the eighth picture, with next at 7, becomes 07.png.
    std::snprintf(name, sizeof name, "%02d.png", next++);
    std::string path = dir + "/" + name;
    savePng(picture.canvas, path);
    manifest += path + " " + std::to_string(picture.anchorX) + " " + std::to_string(picture.anchorY) + "\n";
    freeCanvas(picture.canvas);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: drawart ASSETS_DIR OUT_DIR ICON.png TITLE_FONT.ttf");
  std::string assets = argv[1];
  Output out;
  out.dir = argv[2];

  Picture title = drawTitle(argv[4]);
  out.expectNext(golf_images::kTitle, "the title");
  out.add(title);
  out.expectNext(golf_images::kFirstTexture, "the textures");
  for (int kind = 1; kind <= golf_images::kTextureCount; ++kind) {
    Picture texture{drawTexture(kind, assets + "/textures.txt"), 0, 0};
    out.add(texture);
  }
  // Paired by position with propIndex below, so a new prop needs its entry at the same place in
  // both arrays, and the loop's count raised.
  Picture props[] = {drawFlag(), drawTree(), drawBag(), drawBall(), drawBallShadow()};
  const int propIndex[] = {golf_images::kFlag, golf_images::kTree, golf_images::kBag, golf_images::kBall,
                           golf_images::kBallShadow};
  for (int i = 0; i < 5; ++i) {
    out.expectNext(propIndex[i], "a prop");
    out.add(props[i]);
  }

  Swing swing = Swing::load(assets + "/swing.txt");
  if (swing.frames.size() != kGolferFrames) fail("swing.txt must hold 23 frames");
  for (int i = 0; i < kGolferFrames; ++i) {
    // The stance pointer leads into swing.stances, so swing has to stay alive while its frames are
    // in use.
    bool putt = swing.frames[i].stance->name == "putt";
    if (putt != (i >= kFullSwingFrames)) fail("swing.txt: 17 full-swing frames, then 6 putting frames");
  }
  for (const char* who : {"male", "female"}) {
    out.expectNext(who[0] == 'm' ? golf_images::kMaleGolfer : golf_images::kFemaleGolfer, who);
    Build build = Build::load(assets + "/" + who + ".txt");
    for (size_t i = 0; i < swing.frames.size(); ++i) {
      const Pose& pose = swing.frames[i];
      std::vector<Vec3> streak;
      // The first frame has no earlier pose to blend from, so it gets no streak.
      if (pose.trail > 0 && i > 0) {
        constexpr int kSteps = 12;
        for (int s = 0; s <= kSteps; ++s) {
          // Runs from 1 - trail up to exactly 1, oldest point first as drawGolferFrame expects.
          // With trail 0.5, s = 0, 6 and 12 give t = 0.5, 0.75 and 1.
          double t = 1 - pose.trail + pose.trail * s / kSteps;
          // Blending the pose's angles and posing the skeleton anew keeps the streak on the club's
          // arc; blending club head positions would cut straight across it.
          streak.push_back(poseSkeleton(build, blendPoses(swing.frames[i - 1], pose, t)).clubHead);
        }
      }
      Picture frame = drawGolferFrame(build, poseSkeleton(build, pose), streak);
      out.add(frame);
    }
  }
  Picture marks[] = {drawLandingRing(), drawAimMarker(), drawSlopeDot()};
  const int markIndex[] = {golf_images::kLandingRing, golf_images::kAimMarker, golf_images::kSlopeDot};
  for (int i = 0; i < 3; ++i) {
    out.expectNext(markIndex[i], "a shot's mark");
    out.add(marks[i]);
  }
  for (int kind = 0; kind < 2; ++kind) {
    out.expectNext(kind == 0 ? golf_images::kPine : golf_images::kBroadleaf, "a tree");
    // One picture per height; a wrong number of pines shows up at the broadleaf check, and of
    // broadleaves at the backdrop's.
    for (int32_t height : golf_images::kTreeHeights) {
      Picture tree = kind == 0 ? drawPine(height) : drawBroadleaf(height);
      out.add(tree);
    }
  }
  out.expectNext(golf_images::kBackdrop, "the backdrop");
  Picture backdrop = drawBackdrop();
  out.add(backdrop);
  // Has no check of its own: the shore texture's check below fails unless exactly two pictures
  // follow the backdrop's index.
  Picture clouds = drawClouds();
  out.add(clouds);
  out.expectNext(golf_images::kShoreTexture, "the hazards' edges");
  for (EdgeTexture which : {EdgeTexture::kShore, EdgeTexture::kSandLip, EdgeTexture::kSandFace}) {
    Picture texture{drawEdgeTexture(which, assets + "/textures.txt"), 0, 0};
    out.add(texture);
  }
  out.expectNext(golf_images::kCount, "the end");

  std::string manifestPath = out.dir + "/golf.manifest";
  FILE* f = std::fopen(manifestPath.c_str(), "wb");
  // fclose counts too, since buffered bytes may reach the disk only there and fail.
  if (!f || std::fwrite(out.manifest.data(), 1, out.manifest.size(), f) != out.manifest.size() || std::fclose(f)) {
    fail("cannot write " + manifestPath);
  }

  // Goes straight to its own path, outside the numbering and the manifest.
  Canvas icon = drawIcon(kIconSize);
  savePng(icon, argv[3]);
  freeCanvas(icon);
  return 0;
}
