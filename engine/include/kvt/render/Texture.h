#pragma once
// Pixels ready to draw: a copy of an Image taken when the texture is made.
// Later changes to the image do not reach the texture; make a new texture to
// pick them up. Same layout as Image: RGBA8, straight alpha, top row first.
//
// A texture made from a PNG file knows its size from the file's header and
// decodes the pixels on their first read (getData, getDataLen, getPixel: the
// first draw or pixel read), so an image that is never drawn costs neither the
// decode nor the memory. A file that no longer decodes to that size then (it
// changed on disk, or its body is damaged) is logged once and reads as
// transparent pixels of the header's size. Single-threaded, like the scene.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {

class Image;

class Texture : public Ref {
 public:
  Texture() = default;

  // Autoreleased. Null (and a log line) for a null image.
  static Texture* createWithImage(const Image* image);

  // Replaces the pixels with a copy of `image`'s; its file path, if any,
  // becomes this texture's path.
  bool initWithImage(const Image* image);
  // Takes the size from the header of the PNG file at `path` (a resolved
  // path) and leaves the pixels for their first read. False, with nothing
  // changed, when the file is not a readable PNG of an allowed size.
  bool initWithPngFile(const std::string& path);

  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  // In pixels: sprites use it as their content size.
  Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  const uint8_t* getData() const {
    if (_pending) decodePending();
    return _data.data();
  }
  size_t getDataLen() const {
    if (_pending) decodePending();
    return _data.size();
  }
  // Pixel (x, y), y = 0 the top row; (0, 0, 0, 0) out of range.
  Color4B getPixel(int x, int y) const;

  // The file the pixels came from (the texture cache's key), or empty.
  const std::string& getPath() const { return _path; }

  // Bumped by every initWithImage: the renderer keeps a drawable copy of the
  // pixels and uses this to know when that copy went stale.
  uint32_t getGeneration() const { return _generation; }

 private:
  void decodePending() const;

  // Filled on the first read when _pending.
  mutable std::vector<uint8_t> _data;
  mutable bool _pending = false;
  int _width = 0;
  int _height = 0;
  std::string _path;
  uint32_t _generation = 0;
};

}  // namespace kvt
