#include <benchmark/benchmark.h>

#include "kvt/action/Actions.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

// One frame of a busy screen: N nodes, each looping a five-step sequence
// (move, scale, rotate, fade, call), so every frame steps N composites and
// some cross from one step to the next.
static void BM_FrameWithAnimatedNodes(benchmark::State& state) {
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  long calls = 0;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Node* n = Node::create();
    n->setPosition(static_cast<float>(i % 40) * 17, static_cast<float>(i / 40) * 45);
    scene->addChild(n);
    n->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.2, Vec2(10, 5)), ScaleTo::create(0.15, 1.2f), RotateTo::create(0.25, 180),
        FadeTo::create(0.1, 100), CallFunc::create([&calls] { ++calls; }))));
  }
  director->step(1.0 / 60);  // drains the creation pool
  for (auto _ : state) director->step(1.0 / 60);
  state.counters["calls"] = static_cast<double>(calls);
  director->end();
}
BENCHMARK(BM_FrameWithAnimatedNodes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
