// Property lists: as language files are read (a list of dictionaries) and as
// particle files are (one dictionary turned into an emitter, run for a few
// frames).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"
#include "kvt/render/Renderer.h"
#include "kvt/io/PropertyList.h"
#include "kvt/particle/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  kvt_fuzz::useContentPack();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const auto& d : kvt::PropertyList::parse(xml, "fuzz.xml"))
    for (const auto& [k, v] : d) total += k.size() + v.size();
  (void)total;

  const std::string path = kvt_fuzz::writeScratch("fuzz.plist", data, size);
  kvt::RefPtr<kvt::ParticleSystem> ps(kvt::ParticleSystem::create(path));
  if (ps) {
    ps->seed(1);
    for (int i = 0; i < 30; ++i) ps->update(1.0f / 60);
    ps->update(5.0f);
  }
  // Drawn too, into a small frame: what the file says about sizes and
  // positions reaches cairo.
  if (ps) {
    kvt::RefPtr<kvt::Image> frame(kvt::Image::create(48, 48));
    kvt::Renderer::render(ps.get(), frame.get());
  }
  kvt::AutoreleasePool::getInstance().drain();
  return 0;
}
