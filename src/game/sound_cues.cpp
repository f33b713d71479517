// sound_cues.cpp -- the game's sound cues and the sound option; a device that cannot play turns sound off.
#include "game/golf.h"

void Golf::playSound(Ref<String> name) {
  if (soundOff) return;
  if (!isRunning() || !display) return;
  // Later cues stay silent; the menu item keeps its text until the player toggles it.
  if (!display->playSound(name)) soundOff = 1;
}

void Golf::setSound(bool on) {
  soundOff = on ? 0 : 1;
  if (soundMenuItem) soundMenuItem->setText(String::literal(on ? "Sound on" : "Sound off"));
  saveOptionChange();
}
