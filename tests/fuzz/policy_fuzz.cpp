// The web service's privacy-policy reply, as the HTTP client hands it to the
// game, and the cleaning of its text (markup, entities, line breaks).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/net/HttpRequest.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "platform/YinSiZhengCeManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  YinSiZhengCeManager* m = YinSiZhengCeManager::getInstance();
  m->setYinSiNeiRong("");
  kvt::HttpResponse r;
  r.tag = YinSiZhengCeManager::kTag;
  r.succeeded = true;
  r.body.assign(data, data + size);
  m->onResponseCallback(r);
  // The text as the reply would carry it, cleaned straight away.
  m->decodeNeiRong(std::string(reinterpret_cast<const char*>(data), size));
  YinSiZhengCeManager::decodeNeiRongQie(std::string(reinterpret_cast<const char*>(data), size), "\n");
  kvt::Director::getInstance()->getScheduler()->unscheduleAll();
  kvt::AutoreleasePool::getInstance().drain();
  return 0;
}
