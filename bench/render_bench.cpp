#include <benchmark/benchmark.h>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/render/Image.h"
#include "kvt/render/Label.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "kvt/scene/Scene.h"

using namespace kvt;

namespace {

Texture* gradient(int w, int h, uint8_t alpha) {
  Image image;
  image.initWithRawData(w, h, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, Color4B{uint8_t(x * 255 / w), uint8_t(y * 255 / h), 128, alpha});
  return Texture::createWithImage(&image);
}

// A 720 x 1280 scene: a full-window background and 50 sprites of 96 x 96 with
// alpha, a third of them rotated and scaled, some faded and tinted: about what
// a busy level screen shows. `labels` adds one 25 px text line per sprite.
Scene* busyScene(bool labels) {
  Scene* scene = Scene::create();
  Sprite* background = Sprite::createWithTexture(gradient(720, 1280, 255));
  background->setAnchorPoint(Vec2(0, 0));
  scene->addChild(background, -1);
  Texture* dish = gradient(96, 96, 200);
  for (int i = 0; i < 50; ++i) {
    Sprite* s = Sprite::createWithTexture(dish);
    s->setPosition(60.0f + (i % 6) * 120, 80.0f + (i / 6) * 140);
    if (i % 3 == 0) {
      s->setRotation(i * 7.0f);
      s->setScale(1.25f);
    }
    if (i % 5 == 0) s->setOpacity(160);
    if (i % 7 == 0) s->setColor(Color3B{100, 100, 100});
    scene->addChild(s, i % 4);
    if (labels) {
      Label* l = Label::createWithSystemFont("x " + std::to_string(i * 10), "Arial", 25);
      l->setPosition(48, 10);
      s->addChild(l);
    }
  }
  return scene;
}

void drawFrames(benchmark::State& state, bool labels) {
  RefPtr<Scene> scene(busyScene(labels));
  for (auto _ : state) benchmark::DoNotOptimize(Renderer::drawFrame(scene.get(), Size(720, 1280)));
}

}  // namespace

// One full frame, background plus 50 sprites, as a frame loop draws it: the
// pixels stay in the canvas.
static void BM_Frame720x1280With50Sprites(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_Frame720x1280With50Sprites)->Unit(benchmark::kMillisecond);

// The same with a text label on every sprite.
static void BM_Frame720x1280With50SpritesAndLabels(benchmark::State& state) { drawFrames(state, true); }
BENCHMARK(BM_Frame720x1280With50SpritesAndLabels)->Unit(benchmark::kMillisecond);

// The same frame read back into an image the caller keeps (what snapshots
// do): the drawing plus the conversion to straight RGBA.
static void BM_Frame720x1280With50SpritesIntoImage(benchmark::State& state) {
  RefPtr<Scene> scene(busyScene(false));
  RefPtr<Image> frame(Image::create(720, 1280));
  for (auto _ : state) {
    Renderer::render(scene.get(), frame.get());
    benchmark::DoNotOptimize(frame->getData());
  }
}
BENCHMARK(BM_Frame720x1280With50SpritesIntoImage)->Unit(benchmark::kMillisecond);

// The read-back alone: one 720 x 1280 frame converted to straight RGBA.
static void BM_ReadFrame720x1280(benchmark::State& state) {
  RefPtr<Scene> scene(busyScene(false));
  RefPtr<Image> frame(Image::create(720, 1280));
  Renderer::drawFrame(scene.get(), Size(720, 1280));
  for (auto _ : state) {
    Renderer::readFrame(frame.get());
    benchmark::DoNotOptimize(frame->getData());
  }
}
BENCHMARK(BM_ReadFrame720x1280)->Unit(benchmark::kMillisecond);
// The same frame into a new image each time (Renderer::render(root, size)):
// the difference is the cost of a fresh 3.5 MiB buffer.
static void BM_Frame720x1280With50SpritesNewImage(benchmark::State& state) {
  RefPtr<Scene> scene(busyScene(false));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Renderer::render(scene.get(), Size(720, 1280)));
    AutoreleasePool::getInstance().drain();
  }
}
BENCHMARK(BM_Frame720x1280With50SpritesNewImage)->Unit(benchmark::kMillisecond);
