// The app lists and the icon queue against the real web service on loopback:
// the reply fixture, retries after a doubling wait, bad replies, the queue's
// order and pace, icons that fail or do not decode, and the link schemes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "kvt/base/Log.h"
#include "kvt/render/Image.h"
#include "kvt/scene/Scene.h"
#include "game/promo/PromoRig.h"
#include "shell/DataManager.h"
#include "shell/GameRand.h"

using namespace kvt;
using host::PromoFault;
using kvt_test::PromoRig;

namespace {

std::vector<std::string> names(const std::vector<APP_TYPE>& apps) {
  std::vector<std::string> out;
  for (const APP_TYPE& a : apps) out.push_back(a.app_name);
  return out;
}

std::vector<std::string> iconRequests(const host::PromoServer& s) {
  std::vector<std::string> out;
  for (const std::string& r : s.requests())
    if (r.rfind("/icons/", 0) == 0) out.push_back(r.substr(7));
  return out;
}

int queueNodes() {
  int n = 0;
  for (Node* c : Director::getInstance()->getRunningScene()->getChildren())
    if (c->getName() == AppManager::kQueueNodeName) ++n;
  return n;
}

class Lists : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.start()); }
  AppManager* apps() { return AppManager::getInstance(); }
  PromoRig rig;
};

TEST_F(Lists, TheReplyFixtureFillsTheThreeListsWithoutInstalledAppsAndDuplicateLinks) {
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  EXPECT_EQ(rig.server.count("/port/api/appList?type=2&source_id=4"), 1);
  EXPECT_EQ(rig.server.count("/port/api/appList?type=5&source_id=4"), 1);
  EXPECT_EQ(rig.server.count("/port/api/appList?type=1&source_id=4"), 1);
  // The installed app readies its list but is not listed; "New A again" has
  // New A's link and is dropped; the two Twins have their own links.
  EXPECT_EQ(names(apps()->xinApps), (std::vector<std::string>{"New A", "Twin", "Twin"}));
  EXPECT_EQ(names(apps()->tuiChuApps), (std::vector<std::string>{"Exit One", "Exit Two"}));
  EXPECT_EQ(apps()->huoBaoApps.size(), 9u);
  EXPECT_EQ(apps()->xinApps[2].package, "org.kelvatrope.twin2");
  EXPECT_EQ(apps()->xinApps[0].app_id, 202);
  EXPECT_TRUE(DataManager::getInstance()->getISAPPQUEST());

  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  ASSERT_TRUE(rig.settle());
  // Same name, different links: two entries, one download, one picture.
  EXPECT_EQ(rig.server.count("/icons/mochigarden.png"), 1);
  ASSERT_TRUE(apps()->xinApps[1].image);
  EXPECT_EQ(apps()->xinApps[1].image.get(), apps()->xinApps[2].image.get());
  EXPECT_EQ(apps()->xinApps[1].image->getWidth(), 180);
}

TEST_F(Lists, AListIsAskedForOnceUnlessItFailed) {
  rig.handOver();
  rig.handOver();
  apps()->addXinAppHttp();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  apps()->addXinAppHttp();
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.server.count("/port/api/appList"), 3);
}

TEST_F(Lists, AFailedRequestIsSentAgainAfterAWaitThatDoubles) {
  rig.server.setListFault(2, PromoFault::Fail, 3);
  rig.handOver();
  HttpClient& client = HttpClient::getInstance();
  for (double wait : {0.5, 1.0, 2.0}) {
    ASSERT_TRUE(rig.settle());
    ASSERT_FALSE(apps()->xinReady);
    // Nothing goes out before the wait is over, and the tag is free meanwhile.
    EXPECT_FALSE(AppManager::ishadValueFromVector(apps()->listTags, "http_xin_app"));
    // Every earlier reply is in, so the server has counted every request.
    const int sent = rig.server.count("/port/api/appList?type=2");
    rig.h.advance(wait - 0.05);
    EXPECT_EQ(client.pendingCount(), 0u) << "sent before " << wait << " s";
    EXPECT_EQ(rig.server.count("/port/api/appList?type=2"), sent) << "sent before " << wait << " s";
    // Frame by frame past the end of the wait until the request goes out, so
    // its reply is delivered (by settle, which moves no game time) where the
    // next wait begins.
    int frames = 0;
    while (client.pendingCount() == 0 && rig.server.count("/port/api/appList?type=2") == sent && frames < 12) {
      rig.h.frames(1);
      ++frames;
    }
    EXPECT_LE(frames, 6) << "not sent within 0.1 s after " << wait << " s";
  }
  ASSERT_TRUE(rig.pump([&] { return apps()->xinReady; }));
  EXPECT_EQ(rig.server.count("/port/api/appList?type=2"), 4);
}

TEST_F(Lists, TheWaitStopsGrowingAtSixtySeconds) {
  rig.server.setListFault(5, PromoFault::Fail);
  rig.handOver();
  std::vector<double> waits;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(rig.settle());
    const double wait = apps()->nextListDelay(APPLIST_HUOBAO);
    waits.push_back(wait);
    rig.h.advance(wait);
    ASSERT_TRUE(rig.pump([&] { return rig.server.count("/port/api/appList?type=5") == i + 2; }));
  }
  EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
}

TEST_F(Lists, AStalledRequestTimesOutAndIsAskedAgain) {
  HttpClient::getInstance().setTotalTimeout(std::chrono::milliseconds(1500));
  rig.server.setListFault(1, PromoFault::Stall, 1);
  rig.handOver();
  ASSERT_TRUE(rig.settle());
  EXPECT_FALSE(apps()->tuiChuReady);
  rig.h.advance(0.6);
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  EXPECT_EQ(rig.server.count("/port/api/appList?type=1"), 2);
}

struct BadReply {
  const char* name;
  PromoFault fault;
};
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

class BadReplies : public Lists, public ::testing::WithParamInterface<BadReply> {};

// A reply that cannot be read must not leave the list stuck: the tag goes
// and the list is asked for again after the same wait as a failure.
TEST_P(BadReplies, ReleaseTheTagAndAskAgainAfterTheWait) {
  rig.server.setListFault(5, GetParam().fault, 1);
  rig.handOver();
  ASSERT_TRUE(rig.settle());
  EXPECT_FALSE(apps()->huoBaoReady);
  EXPECT_TRUE(apps()->huoBaoApps.empty());
  EXPECT_FALSE(AppManager::ishadValueFromVector(apps()->listTags, "http_huobao_app"));
  EXPECT_EQ(queueNodes(), 0);
  rig.h.advance(0.45);
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
  rig.h.advance(0.1);
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  EXPECT_EQ(apps()->huoBaoApps.size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadReplies,
                         ::testing::Values(BadReply{"BadJson", PromoFault::BadJson},
                                           BadReply{"NoApps", PromoFault::NoApps}),
                         [](const ::testing::TestParamInfo<BadReply>& i) { return std::string(i.param.name); });

TEST_F(Lists, AnEmptyListIsReadyAndEmptySoTheQueueStarts) {
  rig.server.setListFault(1, PromoFault::EmptyList);
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_TRUE(rig.settle());
  EXPECT_TRUE(apps()->tuiChuApps.empty());
  EXPECT_EQ(rig.server.count("/port/api/appList?type=1"), 1);
  rig.h.frames(3);
  EXPECT_EQ(queueNodes(), 1);
}

TEST_F(Lists, TheQueueStartsOnceAllThreeAreReadyThenTakesExitIconsFirstOneAtATime) {
  rig.server.setListFault(1, PromoFault::Fail, 1);
  rig.handOver();
  ASSERT_TRUE(rig.settle());
  ASSERT_TRUE(apps()->xinReady && apps()->huoBaoReady && !apps()->tuiChuReady);
  rig.h.advance(0.3);
  EXPECT_EQ(queueNodes(), 0);
  EXPECT_EQ(rig.server.count("/icons/"), 0);
  rig.h.advance(0.3);  // the exit list is asked again
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  rig.h.frames(2);
  EXPECT_EQ(queueNodes(), 1);
  // A second hand-over (or any later reply) starts no second queue.
  rig.handOver();
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(queueNodes(), 1);
  EXPECT_EQ(rig.server.maxIconsInFlight(), 1);
  // Each list from its last entry to its first: exit, new, hot.
  EXPECT_EQ(iconRequests(rig.server),
            (std::vector<std::string>{"tofutower.png", "noodleharbor.png", "mochigarden.png", "ramenrush.png",
                                      "icecreamisland.png", "burgerbuilder.png", "soupstation.png",
                                      "pancakepalace.png", "bubbletea.png", "froyofun.png", "cupcakecastle.png",
                                      "tacotruck.png", "pizzaparlor.png"}));
}

TEST_F(Lists, UndecodableIconBytesMarkTheEntryWithoutAPictureAndAreNotAskedAgain) {
  rig.server.setIconFault("ramenrush.png", PromoFault::BadIcon);
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  rig.h.advance(2);
  ASSERT_TRUE(rig.settle());
  const APP_TYPE& a = apps()->xinApps[0];
  EXPECT_EQ(a.app_name, "New A");
  EXPECT_TRUE(a.noIcon);
  EXPECT_FALSE(a.image);
  EXPECT_EQ(rig.server.count("/icons/ramenrush.png"), 1);
  apps()->addPngHttp(0);
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
  // The others all came.
  for (const APP_TYPE& h : apps()->huoBaoApps) EXPECT_TRUE(h.image) << h.app_name;
}

struct FailingIcon {
  const char* name;
  PromoFault fault;
};
void PrintTo(const FailingIcon& c, std::ostream* os) { *os << c.name; }

class FailingIcons : public Lists, public ::testing::WithParamInterface<FailingIcon> {};

// The first icon of the queue fails once: the queue goes on with the others
// and comes back to it after its wait; no texture is made of what came.
TEST_P(FailingIcons, WaitWhileTheQueueMovesOn) {
  // A held icon fails once the client gives up on it.
  if (GetParam().fault == PromoFault::Stall) HttpClient::getInstance().setTotalTimeout(std::chrono::milliseconds(1500));
  rig.server.setIconFault("tofutower.png", GetParam().fault, 1);
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  int most = 0;  // downloads on their way at once, as the game sees them
  ASSERT_TRUE(rig.run([&] {
    most = std::max(most, apps()->iconsInFlight());
    return rig.server.count("/icons/noodleharbor.png") == 1;
  }));
  const std::vector<std::string> order = iconRequests(rig.server);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "tofutower.png");
  EXPECT_EQ(order[1], "noodleharbor.png");
  EXPECT_FALSE(apps()->tuiChuApps[1].image);
  EXPECT_FALSE(apps()->tuiChuApps[1].noIcon);
  ASSERT_TRUE(rig.run([&] {
    most = std::max(most, apps()->iconsInFlight());
    return PromoRig::allIcons();
  }));
  EXPECT_TRUE(apps()->tuiChuApps[1].image);
  EXPECT_EQ(rig.server.count("/icons/tofutower.png"), 2);
  EXPECT_EQ(most, 1);
  // The server still holds the request the client gave up on.
  if (GetParam().fault != PromoFault::Stall) {
    EXPECT_EQ(rig.server.maxIconsInFlight(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingIcons,
                         ::testing::Values(FailingIcon{"Fail", PromoFault::Fail},
                                           FailingIcon{"Huge", PromoFault::HugeIcon},
                                           FailingIcon{"Stall", PromoFault::Stall}),
                         [](const ::testing::TestParamInfo<FailingIcon>& i) { return std::string(i.param.name); });

TEST_F(Lists, AFailedIconAskedByAViewWaitsOutItsDelay) {
  rig.server.setIconFault("ramenrush.png", PromoFault::Fail);
  rig.server.setListFault(1, PromoFault::Stall);  // keeps the queue from starting
  rig.handOver();
  ASSERT_TRUE(rig.pump([&] { return apps()->xinReady; }));
  apps()->addPngHttp(0);
  ASSERT_TRUE(rig.pump([&] { return apps()->iconsInFlight() == 0; }));
  // A view asking every frame sends nothing until the wait is over.
  for (int i = 0; i < 25; ++i) {
    apps()->addPngHttp(0);
    rig.h.frames(1);
  }
  EXPECT_EQ(apps()->iconsInFlight(), 0);
  rig.h.advance(0.2);
  apps()->addPngHttp(0);
  EXPECT_EQ(apps()->iconsInFlight(), 1);
  rig.server.releaseStalls();
}

// A million '[' (an eighth of the body cap) on each list route: refused
// without recursing through it, and each list asked again after its wait.
TEST_F(Lists, AMillionOpeningBracketsOnEachRouteAreRefusedAndAskedAgain) {
  for (int type : {1, 2, 5}) rig.server.setListFault(type, PromoFault::DeepJson, 1);
  LogCapture log;
  rig.handOver();
  ASSERT_TRUE(rig.settle());
  EXPECT_FALSE(apps()->tuiChuReady || apps()->xinReady || apps()->huoBaoReady);
  int refused = 0;
  for (const std::string& line : log.lines()) refused += line.find("is not JSON (nested deeper") != std::string::npos;
  EXPECT_EQ(refused, 3);
  rig.h.advance(0.55);
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  EXPECT_EQ(apps()->huoBaoApps.size(), 9u);
  EXPECT_EQ(apps()->tuiChuApps.size(), 2u);
}

// 100,000 apps in one reply: the list keeps the first 100, one line says what
// went, and each entry taken logs its own lines only.
TEST_F(Lists, AListOfAHundredThousandKeepsItsFirstHundredAndSaysOnceWhatWent) {
  rig.server.setListFault(5, PromoFault::LongList, 1);
  LogCapture log;
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_EQ(apps()->huoBaoApps.size(), 100u);
  EXPECT_EQ(apps()->huoBaoApps.front().app_name, "Long 0");
  EXPECT_EQ(apps()->huoBaoApps.back().app_name, "Long 99");
  EXPECT_EQ(apps()->huoBaoApps.back().package, "org.long.99");
  int dropped = 0;
  for (const std::string& line : log.lines()) dropped += line.find("dropped") != std::string::npos;
  EXPECT_EQ(dropped, 1);
  EXPECT_TRUE(log.contains("AppList : http_huobao_app: 99900 apps past the first 100 of the reply dropped"));
  EXPECT_LT(log.lines().size(), 1000u);
  // The other lists are as the fixture has them.
  EXPECT_EQ(apps()->xinApps.size(), 3u);
}

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// An 8192 x 8192 PNG packs into a few hundred KB and would decode to 256 MiB:
// refused from its header as "no icon", once, and never asked for again.
TEST_F(Lists, AGiantIconIsRefusedFromItsHeaderSoMemoryStaysBounded) {
  const std::string& giant = host::PromoServer::giantIcon();
  ASSERT_LT(giant.size(), 1u << 20);
  int w = 0, h = 0;
  ASSERT_TRUE(Image::readSize(reinterpret_cast<const uint8_t*>(giant.data()), giant.size(), &w, &h));
  ASSERT_EQ(w, 8192);
  rig.server.setIconFault("tofutower.png", PromoFault::GiantIcon);
  rig.server.setIconFault("ramenrush.png", PromoFault::GiantIcon);
  const long before = residentBytes();
  LogCapture log;
  rig.handOver();
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  rig.h.advance(2);
  ASSERT_TRUE(rig.settle());
  // Each giant decode would take 256 MiB; what the others and the client
  // take stays far below that, sanitizers included.
  EXPECT_LT(residentBytes() - before, 128l << 20);
  EXPECT_TRUE(apps()->tuiChuApps[1].noIcon);
  EXPECT_FALSE(apps()->tuiChuApps[1].image);
  EXPECT_TRUE(apps()->xinApps[0].noIcon);
  int refused = 0;
  for (const std::string& line : log.lines()) refused += line.find("is 8192 x 8192, larger than 512 x 512") != std::string::npos;
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(rig.server.count("/icons/tofutower.png"), 1);
  EXPECT_EQ(rig.server.count("/icons/ramenrush.png"), 1);
  // The others came, each with one texture its entries share.
  ASSERT_TRUE(apps()->xinApps[1].image);
  ASSERT_TRUE(apps()->xinApps[1].texture);
  EXPECT_EQ(apps()->xinApps[1].texture.get(), apps()->xinApps[2].texture.get());
  EXPECT_EQ(apps()->xinApps[1].texture->getWidth(), 180);
}

// A view that keeps asking for an icon that keeps failing: 0.5 s, then 1 s,
// then 2 s between the tries.
TEST_F(Lists, AFailingIconWaitsLongerEachTime) {
  rig.server.setIconFault("ramenrush.png", PromoFault::Fail, 3);
  rig.server.setListFault(1, PromoFault::Stall);  // keeps the queue from starting
  rig.handOver();
  ASSERT_TRUE(rig.pump([&] { return apps()->xinReady; }));
  apps()->addPngHttp(0);
  for (double wait : {0.5, 1.0, 2.0}) {
    ASSERT_TRUE(rig.pump([&] { return apps()->iconsInFlight() == 0; }));
    const int sent = rig.server.count("/icons/ramenrush.png");
    // Asked every frame until just before the wait is over: nothing goes.
    const int quiet = static_cast<int>((wait - 0.05) * 60);
    for (int i = 0; i < quiet; ++i) {
      apps()->addPngHttp(0);
      rig.h.frames(1);
    }
    EXPECT_EQ(apps()->iconsInFlight(), 0) << "sent before " << wait << " s";
    int frames = 0;
    while (apps()->iconsInFlight() == 0 && frames < 12) {
      rig.h.frames(1);
      apps()->addPngHttp(0);
      ++frames;
    }
    EXPECT_LE(frames, 6) << "not sent within 0.1 s after " << wait << " s";
    ASSERT_TRUE(rig.pump([&] { return rig.server.count("/icons/ramenrush.png") == sent + 1; }));
  }
  ASSERT_TRUE(rig.pump([&] { return static_cast<bool>(apps()->xinApps[0].image); }));
  EXPECT_EQ(rig.server.count("/icons/ramenrush.png"), 4);
  rig.server.releaseStalls();
}

}  // namespace

// --- links ---------------------------------------------------------------------

TEST(Links, OnlyHttpHttpsAndMarketReachJavaAndOnlyHttpIconsAreFetched) {
  PromoRig rig;
  ASSERT_TRUE(rig.start("schemes"));
  rig.handOver("");
  ASSERT_TRUE(rig.pump(PromoRig::allReady));
  AppManager* a = AppManager::getInstance();
  ASSERT_EQ(a->tuiChuApps.size(), 4u);
  EXPECT_TRUE(a->tuiChuApps[0].noIcon);   // file://
  EXPECT_TRUE(a->tuiChuApps[1].noIcon);   // ftp://
  EXPECT_FALSE(a->tuiChuApps[2].noIcon);  // http
  EXPECT_FALSE(a->tuiChuApps[3].noIcon);  // HTTP, any case
  ASSERT_TRUE(rig.run(PromoRig::allIcons));
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.server.count("/icons/tofutower.png"), 0);
  EXPECT_TRUE(a->tuiChuApps[3].image);

  struct Case {
    size_t index;
    bool opens;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    rig.h.java().clearCalls();
    EXPECT_EQ(a->openApp(a->tuiChuApps[c.index]), c.opens) << a->tuiChuApps[c.index].app_link;
    EXPECT_EQ(rig.h.callCount("onApp"), c.opens ? 1u : 0u);
  }
  // Odd members read as empty or 0; a non-object element is skipped.
  ASSERT_EQ(a->xinApps.size(), 1u);
  EXPECT_EQ(a->xinApps[0].app_id, 0);
  EXPECT_EQ(a->xinApps[0].app_name, "");
  ASSERT_EQ(a->huoBaoApps.size(), 1u);
  EXPECT_EQ(a->huoBaoApps[0].app_name, "Plain");
}

// --- the text helpers ------------------------------------------------------------

TEST(Split, Table) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a&&b", {"a", "", "b"}}, {"a&", {"a"}}, {"", {}}, {"&", {""}}, {"abc", {"abc"}}, {"&a", {"", "a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AppManager::split(c.text, '&'), c.pieces) << '"' << c.text << '"';
}

TEST(PackageName, Table) {
  struct Case {
    const char* link;
    const char* package;
  } cases[] = {
      {"market://details?id=7&package=p1", "p1"},
      {"package=p1", "p1"},
      {"package=", ""},
      {"https://x.org/a?id=7", ""},
      {"https://x.org/a?packages=p2&package=p3", "p3"},
      {"https://x.org/a?package=p4&package=p5", "p4"},
      {"https://x.org/a?id=1?package=p6", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AppManager::getPackageName(c.link), c.package) << c.link;
}

// --- NEW picks -------------------------------------------------------------------

namespace {
std::vector<int> picks() {
  AppManager* a = AppManager::getInstance();
  return std::vector<int>(a->Bottom_New, a->Bottom_New + 6);
}
}  // namespace

TEST(NewPicks, FifteenOrMoreEndSortedWithGapsOfAtLeastTwo) {
  kvt_test::GameHarness h;
  AppManager::getInstance();  // drawn at creation: out of the way of the seeded draws
  for (unsigned seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
    for (int n : {15, 16, 30}) {
      h.seedRand(seed);
      AppManager::getInstance()->drawNewPicks(n);
      const std::vector<int> p = picks();
      EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << seed << "/" << n;
      for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_GE(p[i + 1] - p[i], 2) << seed << "/" << n;
      EXPECT_LT(p.back(), n);
    }
  }
}

TEST(NewPicks, FourteenStayInDrawOrder) {
  kvt_test::GameHarness h;
  AppManager::getInstance();
  h.seedRand(5);
  AppManager::getInstance()->drawNewPicks(14);
  std::minstd_rand replay(5);
  auto draw = [&] { return static_cast<int>(replay() % (static_cast<unsigned>(RAND_MAX) + 1u)); };
  std::vector<int> expected{draw() % 4};
  for (int i = 0; i < 5; ++i) expected.push_back(draw() % 14);
  EXPECT_EQ(picks(), expected);
}

TEST(NewPicks, AnEmptyHotListDividesByNothing) {
  kvt_test::GameHarness h;
  AppManager::getInstance();
  h.seedRand(9);
  AppManager::getInstance()->drawNewPicks(0);
  std::minstd_rand replay(9);
  auto draw = [&] { return static_cast<int>(replay() % (static_cast<unsigned>(RAND_MAX) + 1u)); };
  std::vector<int> expected{draw() % 4};
  for (int i = 0; i < 5; ++i) expected.push_back(draw());
  EXPECT_EQ(picks(), expected);
}

TEST(NewPicks, GetNotGoodIndexSortsAndNamesTheFirstClosePair) {
  struct Case {
    std::vector<int> in;
    int index;
  } cases[] = {
      {{1, 6, 10, 20, 30, 40}, AppManager::kNoPick},
      {{0, 1, 5, 9, 13, 17}, 1},   // differ by 1: the pair's second
      {{3, 3, 8, 12, 16, 20}, 0},  // equal: the pair's first
      {{20, 9, 5, 1, 10, 30}, 3},  // sorted first: 1 5 9 10 20 30
  };
  for (const Case& c : cases) {
    AppManager* a = AppManager::getInstance();
    std::copy(c.in.begin(), c.in.end(), a->Bottom_New);
    EXPECT_EQ(a->getNotGoodIndex(), c.index);
    EXPECT_TRUE(std::is_sorted(a->Bottom_New, a->Bottom_New + 6));
  }
}

// --- the service's own fixtures -------------------------------------------------

// The local service reads its fixture as the game reads outside JSON: a
// million '[' is refused with a reason, not recursed through.
TEST(PromoServerFixtures, ADeeplyNestedFixtureIsRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kvt_promo_deep_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "apps.json", std::ios::binary);
    out << "{\"lists\": " << std::string(1000000, '[');
  }
  host::PromoServer server;
  std::string error;
  EXPECT_FALSE(server.start(dir.string(), error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  fs::remove_all(dir);
}
