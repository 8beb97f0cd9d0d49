// The web service's app-list reply, as the HTTP client hands it to the game:
// each input is the body of one reply to each of the three lists, and then
// the body of the first entry's icon (the size check from its header, the
// decode, the shared texture).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/net/HttpRequest.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "promo/AppManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppManager* m = AppManager::getInstance();
  for (int which = 0; which < 3; ++which) m->list(which).clear();
  m->listTags.clear();
  m->imageTags.clear();
  m->tuiChuReady = m->xinReady = m->huoBaoReady = false;
  for (int which = 0; which < 3; ++which) {
    kvt::HttpResponse r;
    r.tag = AppManager::listTag(which);
    r.succeeded = true;
    r.body.assign(data, data + size);
    m->onResponseCallback(r);
    for (const APP_TYPE& app : m->list(which)) m->openApp(app);
  }
  for (int which = 0; which < 3; ++which) {
    if (m->list(which).empty()) continue;
    kvt::HttpResponse icon;
    icon.tag = std::string(AppManager::iconPrefix(which)) + m->list(which).front().app_name;
    icon.succeeded = true;
    icon.body.assign(data, data + size);
    m->onResponseCallbackApp(icon);
    break;
  }
  kvt::Director::getInstance()->getScheduler()->unscheduleAll();
  kvt::AutoreleasePool::getInstance().drain();
  return 0;
}
