#pragma once
// A pixel image held in memory.
//
// Pixels are always RGBA8, straight (not premultiplied) alpha, rows stored
// top row first: byte offset of pixel (x, y) is (y * width + x) * 4, with y = 0
// the top row. Whatever the source (grey, palette, 16-bit, tRNS PNG; grey or
// colour JPEG) it is expanded to that layout on decode.
//
// Every init call either succeeds and replaces the whole image, or fails,
// logs one line and leaves the image exactly as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Ref.h"

namespace kvt {

class Image : public Ref {
 public:
  enum class Format { Unknown, Png, Jpeg };

  // Larger images are refused, whatever their header says: a phone game has
  // no use for them and a lying header must not make us allocate gigabytes.
  static constexpr int kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;  // 256 MiB of RGBA

  Image() = default;

  // Autoreleased. Null when the size is out of range.
  static Image* create(int width, int height);  // every pixel (0, 0, 0, 0)
  // Autoreleased. Null (and a log line) when the file is missing or bad.
  static Image* createWithImageFile(const std::string& path);
  static Image* createWithImageData(const uint8_t* data, size_t length);

  // Reads a whole file from `path` (taken as given, no search paths) and
  // decodes it. On success getFilePath() returns `path`.
  bool initWithImageFile(const std::string& path);
  // Decodes PNG or JPEG bytes; the format is told by the leading bytes.
  bool initWithImageData(const uint8_t* data, size_t length);
  // Copies width * height * 4 bytes from `rgba`, or makes every pixel
  // transparent black when `rgba` is null. Sizes must be 1..kMaxSide.
  bool initWithRawData(int width, int height, const uint8_t* rgba);

  // Writes the image to `path`: JPEG (quality 90, alpha dropped) when the
  // extension is .jpg or .jpeg in any case, PNG with alpha otherwise. The
  // file is written beside its target and renamed over it, so a failed save
  // never leaves a torn file. Returns false (and logs) on any failure.
  bool saveToFile(const std::string& path) const;

  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  bool isEmpty() const { return _data.empty(); }
  uint8_t* getData() { return _data.data(); }
  const uint8_t* getData() const { return _data.data(); }
  size_t getDataLen() const { return _data.size(); }
  // The path of the file this image was last loaded from, or empty.
  const std::string& getFilePath() const { return _filePath; }

  // Pixel (x, y), y = 0 the top row. Out of range reads give (0, 0, 0, 0)
  // and out of range writes are ignored.
  Color4B getPixel(int x, int y) const;
  void setPixel(int x, int y, const Color4B& color);

  static Format detectFormat(const uint8_t* data, size_t length);
  // The size a PNG or JPEG says it has, read from its header without
  // decoding the pixels (the decoder allocates by the same header), so a
  // caller can refuse a picture too large for its use before paying for it.
  // False for other bytes or a header that is cut off or malformed.
  static bool readSize(const uint8_t* data, size_t length, int* width, int* height);

  // The size a PNG file's header gives, read from its first bytes alone (no
  // decode), within the same limits as a decode. False, without a log line,
  // when the file is missing, is not a PNG or its header is out of range.
  // The one header reader of the engine: whoever needs a PNG's size without
  // its pixels asks here.
  static bool readPngSize(const std::string& path, int* width, int* height);

  // Hands the pixels over to `out` without a copy; the image is empty after.
  void moveDataTo(std::vector<uint8_t>* out);

 private:
  std::vector<uint8_t> _data;
  int _width = 0;
  int _height = 0;
  std::string _filePath;
};

}  // namespace kvt
