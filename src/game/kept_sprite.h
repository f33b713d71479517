// kept_sprite.h -- sprite fields that enrol with their owner as they are made, so that the owner's teardown reaches every sprite it keeps.
#pragma once

#include "engine/vsprite.h"
#include "runtime/object.h"

class KeptLink;

// The list of an owner's kept fields, linked through the fields themselves
// (nothing allocated). Declared before the fields that enrol in it.
class SpriteKeeper {
 public:
  SpriteKeeper() = default;
  SpriteKeeper(const SpriteKeeper&) = delete;
  SpriteKeeper& operator=(const SpriteKeeper&) = delete;

  // Takes the tree below each kept sprite apart (Vsprite::dismantle), on the
  // screen or off it, so that no parent link keeps any of them alive.
  void dismantleAll();

 private:
  friend class KeptLink;
  KeptLink* first_ = nullptr;
};

// One kept field's place in its keeper's list.
class KeptLink {
 public:
  KeptLink(const KeptLink&) = delete;
  KeptLink& operator=(const KeptLink&) = delete;

 protected:
  explicit KeptLink(SpriteKeeper* keeper) : next_(keeper->first_) { keeper->first_ = this; }
  ~KeptLink() = default;
  virtual Vsprite* keptSprite() const = 0;

 private:
  friend class SpriteKeeper;
  KeptLink* next_;
};

// A counted handle to a sprite the owner keeps between frames (a panel, a
// HUD line, the course view): used as a Ref<T>, and made with the keeper
// it enrols in, so that a new field cannot be left out of the teardown.
template <class T>
class Kept : public Ref<T>, public KeptLink {
 public:
  explicit Kept(SpriteKeeper* keeper) : KeptLink(keeper) {}
  using Ref<T>::operator=;
  Kept& operator=(const Kept& other) {
    Ref<T>::operator=(other);
    return *this;
  }

 protected:
  Vsprite* keptSprite() const override { return this->get(); }
};

inline void SpriteKeeper::dismantleAll() {
  for (KeptLink* k = first_; k; k = k->next_) {
    if (Vsprite* sprite = k->keptSprite()) sprite->dismantle();
  }
}
