// vterrain.h -- Vterrain, the perspective course view: camera over the terrain, sky, course sprites in depth.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "course/hazard_edges.h"
#include "course/vpolyterrain.h"
#include "course/vscenery.h"
#include "engine/viewport.h"
#include "engine/vilib.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"
#include "runtime/object.h"

// The camera is the view's own world position (worldX, worldY, worldZ) plus
// a heading and a horizon row. Children are ordinary sprites placed by world
// coordinates; layout projects them onto the screen with the same focal
// length and depth scale as the terrain, so the image blits hide whatever
// lies behind a hill.
//
// Depth byte: a terrain pixel's top byte is its distance in steps of 2 world
// units; lower is nearer. Sky pixels carry their sky entry's top byte.
//
// Everything here runs on the game thread, inside the root's render; a
// drawing may hand half its columns to the view's own worker thread and
// waits for it before it returns.
class MarchWorker;
class Vterrain : public Viewport {
 public:
  // Screen pixels per world unit at a distance of one unit.
  static constexpr int32_t kFocalLength = 512;
  // A sprite this near (8.0) or nearer is not drawn; nor one beyond kFarthest.
  static constexpr Fixed kNearest = 0x40000;
  static constexpr Fixed kFarthest = 0xFF7FFFF;
  // keepAboveGround holds the eye at least this high over the ground (4.0).
  static constexpr Fixed kLowestEye = 0x20000;
  // Rows below the horizon that the sky gradient still covers.
  static constexpr int32_t kSkyBelowHorizon = 10;

  // A view of that size; without keepFrameBuffer it draws straight into its
  // parent's pixels instead of keeping the terrain image between frames.
  Vterrain(int32_t w, int32_t h, bool keepFrameBuffer);
  ~Vterrain() override;
  // 2 where the machine has two or more cores (and the build has threads),
  // unless the program allowed only one; else 1. Views made afterwards march
  // with that many threads.
  static int32_t defaultMarchThreads();
  // Set by the program before it makes a view (the shell: 1 when
  // TOLVANE_MARCH_THREADS=1 is in its environment).
  static std::atomic<int32_t> marchThreadsAllowed;

  // Draws the children that have an image over what is in pixels, with
  // their shadows, counting each one's pixels hidden by nearer ground.
  virtual void drawSprites(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                           int32_t r, int32_t b);
  // Draws terrain and sky into the clip rectangle by marching one ray per
  // column over the height map, near to far; the row length of pixels is
  // also the width whose middle is the centre column. With top = 0 it
  // records each column's highest terrain row in columnTop.
  virtual void drawTerrain(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                           int32_t r, int32_t b);
  // The end of drawTerrain: the sky rows of columns l to r - 1 recorded in
  // skyFrom and skyTo.
  virtual void drawSky(int32_t* out, int32_t stride, int32_t l, int32_t r);
  virtual int32_t getHeading() { return heading; }
  // Turns the view toward the world point (x, z).
  virtual void lookAt(Fixed px, Fixed pz);
  // Moves the camera d along the heading (negative d: backward).
  virtual void moveForward(Fixed d);
  // Redraws the kept terrain image now if the camera has changed since it
  // was drawn (the game calls it after a shot).
  virtual void refresh();
  // The x and z of an offset turned with the heading: a positive across is
  // to the right of the view, a negative along ahead of it.
  virtual Fixed rotateX(Fixed across, Fixed along);
  virtual Fixed rotateZ(Fixed across, Fixed along);
  // Only bits 0-14 count; the sine and cosine are recomputed only when the
  // heading really changes.
  virtual void setHeading(int32_t angle);
  // The camera h above the ground under it; nothing without a terrain.
  virtual void setEyeHeight(Fixed h);
  virtual void setHorizon(int32_t row) { horizon = row; }
  // Places one child on the screen from its world position and sets its
  // depth one step nearer than terrain at the same distance.
  virtual void projectSprite(Ref<Vsprite> sprite);
  // Lifts the camera to at least kLowestEye above the ground under it (a
  // plain field write) and returns the ground height there.
  virtual Fixed keepAboveGround();
  // The sky gradient from topColour at row 0 to bottomColour a little below
  // the horizon; also a new columnTop. Must come before the first drawing
  // and again after every change of size or horizon.
  virtual void setSky(int32_t topColour, int32_t bottomColour);
  // Puts the camera at (x, z), h above the ground there.
  virtual void placeOnGround(Fixed px, Fixed h, Fixed pz);

  // The kept terrain image when it is up to date, else the terrain drawn
  // into it first; then the sprites over it.
  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
            int32_t b) override;

  // The camera sum replaces the sprite signature: any change of position,
  // heading, horizon or size redraws the terrain and re-projects every child.
  void layout(int32_t parentX, int32_t parentY, int32_t parentScale) override;

  Ref<VpolyTerrain> terrain;     // the course drawn and sampled; set by the course loader
  int32_t heading = 0;           // angle, 0 looks toward -z
  Fixed headingCos = kFixedOne;  // fixedCos(heading)
  Fixed headingSin = 0;          // fixedSin(heading)
  int32_t horizon = 0;           // screen row of the eye level
  Ref<Vilib> groundTextures;     // image k is the texture of surface kind k; set by the course loader
  // Drawn over each new terrain image, into sky and by depth, before the
  // children: the course's trees and the backdrop. None: the plain view.
  Ref<Vscenery> scenery;
  // The edges of water and sand drawn with textures of their own (the
  // shore line, a bunker's lip and face), set by the course loader. None:
  // every sample takes its surface's own texture, the plain view.
  Ref<HazardEdges> hazardEdges;
  bool terrainDirty = false;     // the kept terrain image is out of date
  IntArray sky;                  // height entries: the colour above the terrain per row
  // width entries: per column, the highest terrain row of the last drawing
  // that began at row 0 (the column's bottom when it showed only sky).
  ShortArray columnTop;
  // width entries each, made with columnTop: per column, the sky rows
  // [skyFrom, skyTo) the drawing in progress still has to write. The sky is
  // written after the terrain, the rows every column shares a row at a time.
  ShortArray skyFrom;
  ShortArray skyTo;
  // Per height-map cell, nonzero where its four corners differ: remade by
  // each terrain drawing, so that the march's height lookups test a cell's
  // shape with one read.
  ByteArray slopingCells;
  // The ground textures as the march reads them, each with its first
  // column and row repeated after its last; made by each drawing.
  IntArray wrappedTextures;
  // 2: a drawing of at least 64 columns marches the right half of them on
  // a second thread, the view's worker (started by setSky, or by the first
  // such drawing after marchThreads is set to 2, and joined when the view
  // goes); 1: all on the calling thread. The pixels are the same either way.
  int32_t marchThreads = 1;
  // The terrain's row cursors as a drawing found them, for its right half.
  IntArray workerCursors;
  std::unique_ptr<MarchWorker> worker;
};
