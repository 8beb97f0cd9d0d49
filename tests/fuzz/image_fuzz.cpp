// Image bytes (PNG and JPEG, told apart by their leading bytes).
//
// KVT_FUZZ_SEED_DIR=<dir> makes the target write a few small images of its
// own encoder there first (the seed corpus holds no binary files of its own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"

namespace {

void writeSeeds(const std::string& dir) {
  const int sides[][2] = {{1, 1}, {7, 3}, {16, 16}, {33, 9}};
  int n = 0;
  for (const auto& s : sides) {
    kvt::RefPtr<kvt::Image> img(kvt::Image::create(s[0], s[1]));
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x)
        img->setPixel(x, y, kvt::Color4B{uint8_t(x * 37), uint8_t(y * 59), uint8_t(x ^ y), uint8_t(x * y)});
    img->saveToFile(dir + "/seed" + std::to_string(n) + ".png");
    img->saveToFile(dir + "/seed" + std::to_string(n) + ".jpg");
    ++n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("KVT_FUZZ_SEED_DIR")) writeSeeds(dir);
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvt::RefPtr<kvt::Image> img(new kvt::Image());
  img->release();
  if (img->initWithImageData(data, size)) {
    // Every pixel the header promised must be there.
    const size_t expect = size_t(img->getWidth()) * size_t(img->getHeight()) * 4;
    if (img->getDataLen() != expect) __builtin_trap();
    volatile uint8_t last = img->getData()[expect - 1];
    (void)last;
  }
  kvt::AutoreleasePool::getInstance().drain();
  return 0;
}
