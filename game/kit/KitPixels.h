#pragma once
// Pixel access shared by the kit's colouring, brush and bite tools.
//
// The tools address a picture in its sprite's own space: origin at the
// bottom-left corner, y up, one unit per pixel. kvt::Image stores rows top
// first, so sprite pixel (x, y) of a W x H picture starts at byte
// ((H - 1 - y) * W + x) * 4, channels R, G, B, A.
//
// Every access first checks that the data really holds 4 * W * H bytes: the
// engine decodes to RGBA8, but a picture that is not must never be read past
// its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kvt/base/Ref.h"

namespace kvt {
class Image;
class Sprite;
}  // namespace kvt

namespace kit {

// True when the image holds at least 4 * W * H bytes and is not empty.
bool isRGBA(const kvt::Image* image);

// Byte offset of sprite pixel (x, y), or -1 when it lies outside the picture
// or the data is too short for it. `len` is the data length, `w`/`h` the size.
inline std::ptrdiff_t pixelOffset(int w, int h, size_t len, int x, int y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return -1;
  const std::ptrdiff_t off = (static_cast<std::ptrdiff_t>(h - 1 - y) * w + x) * 4;
  if (static_cast<size_t>(off) + 4 > len) return -1;
  return off;
}

// Loads `file` (through the search paths) into `image`, replacing its pixels
// in place, so every pointer to the image sees the new picture. False, with a
// log line naming the file, when it is missing or cannot be decoded; the image
// is then left as it was.
bool loadImage(kvt::Image* image, const std::string& file);

// A new picture loaded from `file`, or null (with a log line) when it does
// not load or is not RGBA8 throughout.
kvt::RefPtr<kvt::Image> loadNewImage(const std::string& file);

// Gives the sprite a texture of the image's current pixels: a new one, or its
// own refilled when nothing else holds it. Either way the texture's
// generation is new (kit::shownVersion tells refreshes apart).
void showImage(kvt::Sprite* sprite, const kvt::Image* image);

// What the sprite shows, as (texture, generation): it changes with every
// refresh, whether the texture was replaced or refilled.
struct ShownVersion {
  const void* texture = nullptr;
  uint32_t generation = 0;
  bool operator==(const ShownVersion& o) const { return texture == o.texture && generation == o.generation; }
  bool operator!=(const ShownVersion& o) const { return !(*this == o); }
};
ShownVersion shownVersion(const kvt::Sprite* sprite);

}  // namespace kit
