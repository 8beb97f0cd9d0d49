#include <benchmark/benchmark.h>

#include "kvt/input/EventDispatcher.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

// One touch (began + ended) offered to 100 scene-graph listeners that all
// decline, so every listener is asked: the worst case of a tap on empty space.
static void BM_TouchThrough100Listeners(benchmark::State& state) {
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  EventDispatcher* d = director->getEventDispatcher();
  for (int i = 0; i < 100; ++i) {
    Node* n = Node::create();
    scene->addChild(n, i % 7 - 3);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return false; };
    if (i % 10 == 0) d->addEventListenerWithFixedPriority(l, -1 - i);
    else d->addEventListenerWithSceneGraphPriority(l, n);
  }
  for (auto _ : state) {
    d->touchBegan(0, Vec2(10, 10));
    d->touchEnded(0, Vec2(10, 10));
  }
  director->end();
}
BENCHMARK(BM_TouchThrough100Listeners);
