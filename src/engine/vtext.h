// vtext.h -- Vtext, a sprite showing lines of text in a bitmap font, with a cheap number field and word wrap.
#pragma once

#include <cstdint>

#include "engine/vfont.h"
#include "engine/vsprite.h"
#include "runtime/arrays.h"
#include "runtime/string.h"

// The sprite's size follows its content: every change of text or number
// re-measures it, and the text's hash enters the change signature, so a new
// text is redrawn at the next frame. The number field follows the last line.
class Vtext : public Vsprite {
 public:
  // The default font is bound at the first setText.
  explicit Vtext(Ref<String> initialText);

  int32_t stateHash(int32_t absX, int32_t absY, int32_t absScale) override;
  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
            int32_t b) override;
  Ref<String> describe() override { return getText(); }

  virtual Ref<String> getText() { return text; }
  // Size from the text and digits, and the text hash.
  virtual void measure();
  // The number field becomes the buffer's last digitCapacity characters.
  virtual void setNumberText(Ref<StringBuffer> characters);
  // The number field shows n in decimal, its lowest digits when it does not fit.
  virtual void setNumber(int32_t n);
  // Room for `capacity` characters of number field, and that many digits' width.
  virtual void reserveDigits(int32_t capacity);
  // The text file "/" + fileName (at most its first 64 KiB), word-wrapped to
  // the current width; nothing changes when it cannot be opened.
  virtual void loadText(Ref<String> fileName);
  virtual void setFontAndText(Ref<Vfont> f, Ref<String> newText);
  virtual void setText(Ref<String> newText);
  // Wraps the buffer in place to the current width (which must be set),
  // then shows it.
  virtual void setWrappedText(Ref<StringBuffer> buffer);
  // Shows at the next redraw of the sprite's area; the colour is not part of
  // the change signature.
  virtual void setTextColour(int32_t argb) { textColour = argb; }

  static void setDefaultFont(Ref<Vfont> f) { defaultFont = f; }
  static Ref<Vfont> getDefaultFont() { return defaultFont; }

  static Ref<Vfont> defaultFont;
  static int32_t defaultTextColour;  // 0xAARRGGBB

  Ref<Vfont> font;
  ByteArray digits;  // the number field's characters, last to show at index 0
  int32_t digitCount = 0;
  int32_t digitCapacity = 0;
  Ref<String> text;
  int32_t textColour = 0;
  int32_t textHash = 0;
};
