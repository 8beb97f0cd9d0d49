// Scene files ("kvt-scene/1" JSON): the node tree and the timeline, then a
// step of the timeline on the tree, as a screen switch does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"
#include "kvt/render/Renderer.h"
#include "kvt/scene/Node.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  kvt_fuzz::useContentPack();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string json(reinterpret_cast<const char*>(data), size);
  kvt::RefPtr<kvt::Node> node(kvt::SceneReader::createNodeFromString(json, "fuzz.csb"));
  kvt::RefPtr<kvt::Timeline> timeline(kvt::SceneReader::createTimelineFromString(json, "fuzz.csb"));
  if (node && timeline) {
    timeline->startWithTarget(node.get());
    timeline->gotoFrameAndPlay(0, true);
    for (int i = 0; i < 4; ++i) timeline->step(0.25);
  }
  // Drawn too, into a small frame: what the file says about sizes and
  // positions reaches cairo.
  if (node) {
    kvt::RefPtr<kvt::Image> frame(kvt::Image::create(48, 48));
    kvt::Renderer::render(node.get(), frame.get());
  }
  kvt::AutoreleasePool::getInstance().drain();
  return 0;
}
