// game_teardown.cpp -- the game's sprite trees taken apart at the end of a run.
#include "shell/game_teardown.h"

namespace {

void dismantle(Vsprite* s) {
  if (!s) return;
  for (Vsprite* c = s->firstChild.get(); c; c = c->nextSibling.get()) dismantle(c);
  s->removeAllChildren();
}

}  // namespace

void dismantleGame(Golf& g) {
  Vsprite* parts[] = {g.aimHelp.get(),   g.mapHelp.get(),  g.clubList.get(),   g.gameMenu.get(),
                      g.scorecard.get(), g.hudPanel.get(), g.powerMeter.get(), g.aboutPanel.get(),
                      g.mapView.get(),   g.courseView.get(), g.course.get(),   g.titleSprite.get()};
  for (Vsprite* p : parts) {
    if (p) p->removeFromParent();
  }
  for (Vsprite* p : parts) dismantle(p);
  dismantle(&g);
}
