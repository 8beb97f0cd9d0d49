// One app-list reply read on the game thread, as the HTTP client hands it
// over: a publisher's list of 20 apps, a reply of 100,000 apps (about 7 MB,
// inside the client's body cap) and a million '['. Each must stay well
// inside a frame (16.7 ms at 60 frames per second).
#include <benchmark/benchmark.h>

#include <string>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/net/HttpRequest.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "promo/AppManager.h"

namespace {

std::string reply(int apps) {
  std::string body = "{\"code\":0,\"data\":{\"apps\":[";
  for (int i = 0; i < apps; ++i) {
    if (i) body += ',';
    const std::string n = std::to_string(i);
    // As the local service's "long" fault writes them: without a picture
    // address, so 100,000 fit inside the client's 8 MiB body cap.
    body += "{\"app_id\":" + n + ",\"app_name\":\"Long " + n + "\",\"app_link\":\"package=org.long." + n + "\"}";
  }
  return body + "]}}";
}

void readReply(benchmark::State& state, const std::string& body) {
  kvt::setLogSink([](const std::string&) {});
  AppManager* m = AppManager::getInstance();
  kvt::HttpResponse r;
  r.tag = AppManager::listTag(APPLIST_XIN);
  r.succeeded = true;
  r.body.assign(body.begin(), body.end());
  for (auto _ : state) {
    m->xinApps.clear();
    m->xinReady = false;
    m->onResponseCallback(r);
    benchmark::DoNotOptimize(m->xinApps.data());
    // A refused reply schedules its retry; drop it so the next round is alike.
    kvt::Director::getInstance()->getScheduler()->unscheduleAll();
  }
  kvt::AutoreleasePool::getInstance().drain();
  state.counters["apps kept"] = static_cast<double>(m->xinApps.size());
  state.counters["MB"] = static_cast<double>(body.size()) / 1e6;
}

void AppList(benchmark::State& state) { readReply(state, reply(static_cast<int>(state.range(0)))); }
BENCHMARK(AppList)->Arg(20)->Arg(100000)->Unit(benchmark::kMillisecond);

void DeepReply(benchmark::State& state) { readReply(state, std::string(1000000, '[')); }
BENCHMARK(DeepReply)->Unit(benchmark::kMillisecond);

}  // namespace
