// library_bench.cpp -- the image library read and every picture decoded once, and the three fonts drawing the HUD texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_budget.h"
#include "engine/vfont.h"
#include "engine/viewport.h"
#include "engine/vilib.h"
#include "engine/vtext.h"
#include "game_bench_fixture.h"

namespace {

// The image library "golf" read from disk as the game starts, then each of
// its pictures decoded for the first time (run-length and JPEG alike), as
// the game does over its first hole.
void BM_ImageLibraryLoadAndFirstDecodes(benchmark::State& state) {
  HeadlessDevice device(false);
  device.setProgramFolder(game_bench::dataFolder());
  installDevice(&device);
  Ref<Vdisplay> display = make<Vdisplay>();
  int64_t pixels = 0;
  int32_t count = 0;
  {
    bench::FrameShare share(state);
    for (auto _ : state) {
      Ref<Vilib> library = make<Vilib>(display, String::literal("golf"), 0);
      pixels = 0;
      for (int32_t i = 0; i < library->count; ++i) pixels += library->getDecodedImage(i)->pixels.length;
      count = library->count;
      benchmark::DoNotOptimize(pixels);
    }
  }
  installDevice(nullptr);
  state.SetLabel(std::to_string(count) + " pictures, " + std::to_string(pixels) + " pixels");
}
BENCHMARK(BM_ImageLibraryLoadAndFirstDecodes)->Unit(benchmark::kMillisecond);

// The HUD's five readouts in one panel, in each of the three fonts, the
// whole panel redrawn (its fill and every text) on a 240 x 320 screen.
void BM_HudTexts(benchmark::State& state) {
  static const char* const kFonts[] = {"f10.bin", "f13.bin", "f16.bin"};
  const char* fontName = kFonts[state.range(0)];
  HeadlessDevice device(false);
  device.setProgramFolder(game_bench::dataFolder());
  installDevice(&device);
  Ref<Vfont> savedFont = Vtext::getDefaultFont();
  Ref<Vfont> font = make<Vfont>();
  font->load(String::literal(fontName));
  Vtext::setDefaultFont(font);
  Ref<Viewport> screen = make<Viewport>();
  screen->setSize(240, 320);
  Ref<Vsprite> panel = make<Vsprite>();
  panel->setPosition(2, 2);
  panel->setColour(static_cast<int32_t>(0x80008080));
  panel->addTextLineWithNumber(String::literal("Hole "), 2)->setNumber(1);
  panel->addTextLineWithNumber(String::literal("Par 4 -"), 2)->setNumber(1);
  panel->addTextLineWithNumber(String::literal("Yards "), 3)->setNumber(360);
  panel->addTextLine(String::literal("1W-250"));
  panel->addTextLineWithNumber(String::literal("Wind "), 2)->setNumber(12);
  screen->addChild(panel);
  screen->render();
  {
    bench::FrameShare share(state);
    for (auto _ : state) {
      screen->invalidateRect(panel->left, panel->top, panel->right, panel->bottom);
      screen->render();
      benchmark::ClobberMemory();
    }
  }
  state.SetLabel(std::string(fontName) + ", panel " + std::to_string(panel->right - panel->left) + " x " +
                 std::to_string(panel->bottom - panel->top));
  screen->dismantle();
  Vtext::setDefaultFont(savedFont);
  installDevice(nullptr);
}
BENCHMARK(BM_HudTexts)->ArgName("font")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
