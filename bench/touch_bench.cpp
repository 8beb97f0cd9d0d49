#include <benchmark/benchmark.h>

#include "kvt/input/EventDispatcher.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

EventListenerTouchOneByOne* decliningListener() {
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*, Event*) { return false; };
  return l;
}

void tap(benchmark::State& state, EventDispatcher* d) {
  for (auto _ : state) {
    d->touchBegan(0, Vec2(10, 10));
    d->touchEnded(0, Vec2(10, 10));
  }
}

}  // namespace

// One touch (began + ended) offered to N listeners that all decline, so every
// listener is asked: the worst case of a tap on empty space. One in ten has a
// fixed priority, the rest sit on nodes of mixed z.
static void BM_TouchThroughListeners(benchmark::State& state) {
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  EventDispatcher* d = director->getEventDispatcher();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Node* n = Node::create();
    scene->addChild(n, i % 7 - 3);
    if (i % 10 == 0) d->addEventListenerWithFixedPriority(decliningListener(), -1 - i);
    else d->addEventListenerWithSceneGraphPriority(decliningListener(), n);
  }
  tap(state, d);
  director->end();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(10)->Arg(100)->Arg(1000);

// The same tap in a large screen: 1,000 nodes in 50 groups of 20 (mixed z
// on both levels), of which 10 have a listener, as a level screen with its
// many sprites and a few buttons.
static void BM_TouchIn1000NodeScene(benchmark::State& state) {
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  EventDispatcher* d = director->getEventDispatcher();
  int made = 0;
  for (int g = 0; g < 50; ++g) {
    Node* group = Node::create();
    scene->addChild(group, g % 5 - 2);
    ++made;
    for (int i = 0; i < 19; ++i) {
      Node* n = Node::create();
      group->addChild(n, i % 3 - 1);
      if (++made % 100 == 0) d->addEventListenerWithSceneGraphPriority(decliningListener(), n);
    }
  }
  tap(state, d);
  state.counters["listeners"] = static_cast<double>(d->listenerCount());
  director->end();
}
BENCHMARK(BM_TouchIn1000NodeScene);
