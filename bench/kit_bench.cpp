// The creative-play kit's pixel work on a 720 x 1280 picture (a phone
// window): a flood fill of the whole picture (with and without the texture
// refresh), a brush stroke across it in each blend mode, and a bite.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/ColorManager.h"
#include "kit/DrawManager.h"
#include "kit/EatManager.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"

namespace {

constexpr int kW = 720, kH = 1280;

// White with a black frame and one black line across the middle that stops
// short of the right edge, so the fill has to go round it.
std::string picture(const char* name, kvt::Color4B inside) {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-kit-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  kvt::RefPtr<kvt::Image> img(kvt::Image::create(kW, kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool line = x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2 || (y == kH / 2 && x < kW - 40);
      img->setPixel(x, y, line ? kvt::Color4B{0, 0, 0, 255} : inside);
    }
  const std::string path = dir + "/" + name;
  img->saveToFile(path);
  return path;
}

kvt::RefPtr<kvt::Sprite> spriteFor(const std::string& path) {
  kvt::RefPtr<kvt::Image> img(kvt::Image::createWithImageFile(path));
  kvt::RefPtr<kvt::Sprite> s(kvt::Sprite::createWithTexture(kvt::Texture::createWithImage(img.get())));
  s->setAnchorPoint(kvt::Vec2(0, 0));
  kvt::AutoreleasePool::getInstance().drain();
  return s;
}

// Alternating two colours keeps the region the whole picture every time.
void BM_FloodFill720x1280(benchmark::State& state) {
  const std::string file = picture("fill.png", {255, 255, 255, 255});
  kvt::RefPtr<kvt::Sprite> sprite = spriteFor(file);
  ColorManager* c = ColorManager::getInstance();
  c->addColorImage(sprite.get(), file);
  const kvt::Color3B colours[2] = {{200, 40, 40}, {255, 255, 255}};
  int i = 0;
  for (auto _ : state) {
    c->drawColor(kvt::Vec2(100.5f, 100.5f), colours[i++ & 1]);
    kvt::AutoreleasePool::getInstance().drain();
  }
  state.SetItemsProcessed(state.iterations() * (kW - 4) * (kH - 5));
}
BENCHMARK(BM_FloodFill720x1280)->Unit(benchmark::kMillisecond);

// The fill and the clearing of its marks, without making a texture.
void BM_FloodFillNoRefresh720x1280(benchmark::State& state) {
  const std::string file = picture("fill2.png", {255, 255, 255, 255});
  kvt::RefPtr<kvt::Sprite> sprite = spriteFor(file);
  ColorManager* c = ColorManager::getInstance();
  c->addColorImage(sprite.get(), file);
  const kvt::Color3B colours[2] = {{200, 40, 40}, {255, 255, 255}};
  int i = 0;
  for (auto _ : state) {
    c->onClickColor(100, 100);
    c->decodeDrawImage(kvt::Vec2(100, 100), colours[i++ & 1]);
    c->drawImageEnd();
  }
  state.SetItemsProcessed(state.iterations() * (kW - 4) * (kH - 5));
}
BENCHMARK(BM_FloodFillNoRefresh720x1280)->Unit(benchmark::kMillisecond);

// One stroke: touch-down, 40 moves 18 pixels apart across the picture
// (brush radius 30, joined), the end; refreshes as the brush does.
void BM_BrushStroke720x1280(benchmark::State& state) {
  const DRAWTYPE type = static_cast<DRAWTYPE>(state.range(0));
  const std::string base = picture("base.png", {90, 60, 30, 255});
  const std::string draw = picture("draw.png", {250, 250, 250, 255});
  kvt::RefPtr<kvt::Sprite> sprite = spriteFor(base);
  DrawManager* d = DrawManager::getInstance();
  for (auto _ : state) {
    d->onDrawBegan(kvt::Vec2(0, 300));
    for (int k = 1; k <= 40; ++k)
      d->drawImage(sprite.get(), kvt::Vec2(18.f * k, 300 + 8.f * (k % 5)), base, draw, type, 30, true);
    d->onDrawEnd();
    kvt::AutoreleasePool::getInstance().drain();
  }
}
BENCHMARK(BM_BrushStroke720x1280)->Arg(DRAW_COPY)->Arg(DRAW_COVER)->Arg(DRAW_CLEAR)->Unit(benchmark::kMillisecond);

void BM_Bite720x1280(benchmark::State& state) {
  const std::string file = picture("food.png", {220, 160, 60, 255});
  kvt::RefPtr<kvt::Sprite> sprite = spriteFor(file);
  EatManager* e = EatManager::getInstance();
  kvt::RefPtr<kvt::Touch> touch(kvt::Touch::create(1, kvt::Vec2(360, 640)));
  for (auto _ : state) {
    e->onEat(sprite.get(), file, touch.get(), 40);
    kvt::AutoreleasePool::getInstance().drain();
  }
}
BENCHMARK(BM_Bite720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
