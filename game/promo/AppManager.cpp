/*
 * Fetches three lists of apps, keeps the entries worth showing and loads their icons. sendList
 * asks for a list and onResponseCallback reads the reply, drops installed and repeated apps and
 * marks the list ready. Once all three are ready, a node in the running scene steps a queue that
 * requests missing icons through requestIcon, and onResponseCallbackApp matches each reply to its
 * entries by tag. listTags and imageTags record what was asked, so repeated calls send nothing
 * new. Failures are tried again after delays that double up to a limit.
 */
#include "promo/AppManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>
#include <unordered_set>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/io/Json.h"
#include "kvt/net/HttpClient.h"
#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"
#include "platform/SDKManager.h"
#include "shell/DataManager.h"
#include "shell/GameRand.h"

using namespace kvt;

namespace {

// What differs between the lists: the request tag, the prefix that keeps their icon tags apart,
// the type number sent to the service, and two log texts. entryLog is a format string and must
// take exactly four strings: name, icon and the two images.
struct ListInfo {
  const char* tag;
  const char* prefix;
  int type;
  const char* readyLog;
  const char* entryLog;
};

// Indexed by APPLIST.
const ListInfo kLists[3] = {
    {"http_tuichu_app", "tuichu_", 1, "AppList : http_tuichu_app",
     "http tuichu_app name:%s\niamge:%s\nimage1:%s\nimage2:%s"},
    {"http_xin_app", "xin_", 2, "AppList : http_xin_app", "http xin_app name:%s\niamge:%s\nimage1:%s\nimage2:%s"},
    {"http_huobao_app", "huobao_", 5, "AppList : http_huobao_app",
     "http huobao_app name:%s\niamge:%s\nimage1:%s\nimage2:%s"},
};

// The part before the first colon in lower case, so "HTTPS:" gives "https"; without a colon the
// result is empty. The unsigned char matters, because tolower is undefined for negative values.
std::string lowerScheme(const std::string& link) {
  const size_t colon = link.find(':');
  if (colon == std::string::npos) return {};
  std::string s = link.substr(0, colon);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A missing member and one that is not a string both give an empty string, so one odd field does
// not spoil the entry.
std::string text(const rapidjson::Value& o, const char* key) {
  auto it = o.FindMember(key);
  return it != o.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                      : std::string();
}

// Goes from the back, so an erase does not shift elements still to be checked.
void removeAll(std::vector<std::string>& v, const std::string& value) {
  for (size_t i = v.size(); i-- > 0;)
    if (v[i] == value) v.erase(v.begin() + static_cast<long>(i));
}

}  // namespace

// Created on first use and not deleted here, so the callbacks that capture this can outlast the
// views that caused them.
AppManager* AppManager::getInstance() {
  static AppManager* instance = new (std::nothrow) AppManager();
  return instance;
}

AppManager::AppManager() : newPattern(gameRand() % 6) {}

void AppManager::setServiceHost(const std::string& host) {
  // Trailing slashes go because the request paths start with one.
  _serviceHost = host;
  while (!_serviceHost.empty() && _serviceHost.back() == '/') _serviceHost.pop_back();
}

double AppManager::now() { return Director::getInstance()->getTotalTime(); }

std::vector<APP_TYPE>& AppManager::list(int which) {
  return which == APPLIST_TUICHU ? tuiChuApps : which == APPLIST_XIN ? xinApps : huoBaoApps;
}

bool AppManager::isReady(int which) const {
  return which == APPLIST_TUICHU ? tuiChuReady : which == APPLIST_XIN ? xinReady : huoBaoReady;
}

const char* AppManager::listTag(int which) { return kLists[which].tag; }
const char* AppManager::iconPrefix(int which) { return kLists[which].prefix; }

// The reverse of listTag; -1 tells the caller that the tag belongs to no list.
int AppManager::listOfTag(const std::string& tag) {
  for (int i = 0; i < 3; ++i)
    if (tag == kLists[i].tag) return i;
  return -1;
}

// --- lists ------------------------------------------------------------------

void AppManager::addTuiChuAppHttp() { sendList(APPLIST_TUICHU); }
void AppManager::addXinAppHttp() { sendList(APPLIST_XIN); }
void AppManager::addHuoBaoAppHttp() { sendList(APPLIST_HUOBAO); }

void AppManager::sendList(int which) {
  const std::string tag = kLists[which].tag;
  // A tag stays here after a good reply, so a list is read once per run. Only retryListLater takes
  // it out again.
  if (ishadValueFromVector(listTags, tag)) return;
  HttpRequest request;
  request.url = _serviceHost + "/port/api/appList?type=" + std::to_string(kLists[which].type) + "&source_id=4";
  request.tag = tag;
  request.callback = [this](const HttpResponse& r) { onResponseCallback(r); };
  HttpClient::getInstance().send(std::move(request));
  listTags.push_back(tag);
}

// The tag goes at once, so a caller may ask again meanwhile; the timer asks
// only if nobody has.
void AppManager::retryListLater(int which) {
  removeAll(listTags, kLists[which].tag);
  // The present delay is used now and the doubled one is kept for the next failure. A reply that
  // could be read sets it back to kFirstRetryDelay.
  const double delay = _listDelay[which];
  _listDelay[which] = std::min(delay * 2, kMaxRetryDelay);
  // Runs once after the delay. The key contains the list's tag, so the three lists have separate
  // timers.
  Director::getInstance()->getScheduler()->schedule([this, which](float) { sendList(which); }, this, 0, 0,
                                                    static_cast<float>(delay), false,
                                                    std::string("retry_") + kLists[which].tag);
}

// A failed request, a body that is not JSON and a reply without the apps array all end in a retry.
// Only a reply that has the array makes the list ready.
void AppManager::onResponseCallback(const HttpResponse& response) {
  const int which = listOfTag(response.tag);
  if (which < 0) {
    log("AppList : reply with the unknown tag %s ignored", response.tag.c_str());
    return;
  }
  if (!response.succeeded) {
    retryListLater(which);
    log("http fail: %s", response.error.c_str());
    return;
  }
  // A second reply for a list already read is dropped. The entries then keep the indexes by which
  // icons are requested.
  if (isReady(which)) return;

  rapidjson::Document doc;
  std::string error;
  const std::string_view body(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  if (!parseJson(doc, body, kJsonMaxDepth, &error)) {
    log("AppList : %s: the reply is not JSON (%s); asked again later", kLists[which].tag, error.c_str());
    retryListLater(which);
    return;
  }
  // Stays null unless both levels exist with the right types. Each type is checked before
  // FindMember or GetArray, which rapidjson allows only on objects and arrays.
  const rapidjson::Value* apps = nullptr;
  if (doc.IsObject()) {
    auto data = doc.FindMember("data");
    if (data != doc.MemberEnd() && data->value.IsObject()) {
      auto a = data->value.FindMember("apps");
      if (a != data->value.MemberEnd() && a->value.IsArray()) apps = &a->value;
    }
  }
  if (!apps) {
    log("AppList : %s: the reply has no \"data\"/\"apps\" array; asked again later", kLists[which].tag);
    retryListLater(which);
    return;
  }

  const std::vector<std::string> installedList = DataManager::getInstance()->getAppList();
  const std::unordered_set<std::string> installed(installedList.begin(), installedList.end());
  std::vector<APP_TYPE>& entries = list(which);
  // The links taken, for the duplicate check: one look-up per element.
  std::unordered_set<std::string> links;
  for (const APP_TYPE& a : entries) links.insert(a.app_link);
  const auto& elements = apps->GetArray();
  // Limits how much of a long reply is read. The cap counts elements read, so skipped ones use it
  // up too.
  const rapidjson::SizeType read = std::min<rapidjson::SizeType>(elements.Size(), kMaxApps);
  if (read < elements.Size())
    log("AppList : %s: %u apps past the first %d of the reply dropped", kLists[which].tag,
        static_cast<unsigned>(elements.Size() - read), kMaxApps);
  for (rapidjson::SizeType i = 0; i < read; ++i) {
    const rapidjson::Value& e = elements[i];
    if (!e.IsObject()) continue;
    APP_TYPE app;
    // Without an integer id the entry is kept and app_id has its default.
    auto id = e.FindMember("app_id");
    if (id != e.MemberEnd() && id->value.IsInt()) app.app_id = id->value.GetInt();
    app.app_name = text(e, "app_name");
    app.app_link = text(e, "app_link");
    app.app_image = text(e, "app_image");
    app.ac_image1 = text(e, "ac_image1");
    app.ac_image2 = text(e, "ac_image2");
    app.package = getPackageName(app.app_link);
    if (installed.count(app.package)) {
      log("AppList : package_name = %s is installed", app.package.c_str());
      continue;
    }
    log("AppList : package_name = %s is not installed", app.package.c_str());
    // insert reports false when the link is already taken, so the first entry with a link wins.
    if (!links.insert(app.app_link).second) continue;
    if (!isFetchableAddress(app.app_image)) {
      log("AppList : icon address '%s' of %s is not http or https; shown without an icon", app.app_image.c_str(),
          app.app_name.c_str());
      // The entry is still listed; noIcon makes requestIcon and the queue pass over it.
      app.noIcon = true;
    }
    log("%s", kLists[which].readyLog);
    log(kLists[which].entryLog, app.app_name.c_str(), app.app_image.c_str(), app.ac_image1.c_str(),
        app.ac_image2.c_str());
    // Comes after the logging, because the move empties app.
    entries.push_back(std::move(app));
  }
  // Ready once the reply is read, also with nothing to show: the panels stop
  // waiting on it.
  (which == APPLIST_TUICHU ? tuiChuReady : which == APPLIST_XIN ? xinReady : huoBaoReady) = true;
  _listDelay[which] = kFirstRetryDelay;

  const bool all = tuiChuReady && xinReady && huoBaoReady;
  if (all) DataManager::getInstance()->setISAPPQUEST(true);
  // The picks are indexes into this list, so they are drawn once its length is final.
  if (which == APPLIST_HUOBAO) drawNewPicks(static_cast<int>(huoBaoApps.size()));
  if (all) startIconQueue();
}

// The node belongs to the running scene, so the queue ends with that scene. The name check keeps a
// scene from getting a second queue.
void AppManager::startIconQueue() {
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene || scene->getChildByName(kQueueNodeName)) return;
  Node* node = Node::create();
  node->setName(kQueueNodeName);
  scene->addChild(node);
  node->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(kQueueInterval), CallFunc::create([this] { stepIconQueue(); }))));
}

// --- NEW picks ----------------------------------------------------------------

void AppManager::drawNewPicks(int n) {
  // The first value is drawn below 4, the other five below n.
  Bottom_New[0] = gameRand() % 4;
  // With no hot apps there is nothing to reduce by; the values stay unreduced.
  for (int i = 1; i < 6; ++i) Bottom_New[i] = n > 0 ? gameRand() % n : gameRand();
  // Six values at least 2 apart need 11 places (0, 2, 4, 6, 8, 10), so from 15 on such a spread
  // exists and the loop below can end. Shorter lists keep what was drawn, repeats included.
  if (n < 15) return;
  for (int k = getNotGoodIndex(); k != kNoPick; k = getNotGoodIndex()) {
    Bottom_New[k] = gameRand() % n;
    log("AppList : while (true)");
  }
}

// Sorts the picks and returns the position of one that is too close to its neighbour, or kNoPick.
// Sorted 0, 3, 4, 8, 10, 12 gives 2, the place of the 4; for an equal pair it is the first of the
// two. The position holds only until the next call sorts again.
int AppManager::getNotGoodIndex() {
  std::sort(Bottom_New, Bottom_New + 6);
  for (int i = 0; i < 6; ++i) log("AppList : Bottom_New[%d] = %d", i, Bottom_New[i]);
  for (int i = 0; i < 5; ++i) {
    const long a = Bottom_New[i], b = Bottom_New[i + 1];
    if (b - a <= 1) return a != b ? i + 1 : i;
  }
  return kNoPick;
}

// --- icons ------------------------------------------------------------------

void AppManager::addPngHttp(int index) { requestIcon(APPLIST_XIN, index); }
// The numbers in these names do not follow the list order: the plain one serves APPLIST_XIN, 2
// serves APPLIST_TUICHU and 3 APPLIST_HUOBAO.
void AppManager::addPngHttp2(int index) { requestIcon(APPLIST_TUICHU, index); }
void AppManager::addPngHttp3(int index) { requestIcon(APPLIST_HUOBAO, index); }

void AppManager::requestIcon(int which, int index) {
  std::vector<APP_TYPE>& entries = list(which);
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const APP_TYPE& app = entries[static_cast<size_t>(index)];
  if (app.image || app.noIcon) return;
  // Built from the name, not the index, so entries of the same name in one list share a single
  // download.
  const std::string tag = kLists[which].prefix + app.app_name;
  if (ishadValueFromVector(imageTags, tag)) return;
  auto retry = _iconRetry.find(tag);
  // After a failure the icon may not be asked for again before this time, whoever calls.
  if (retry != _iconRetry.end() && now() < retry->second.notBefore) return;
  HttpRequest request;
  request.url = app.app_image;
  request.tag = tag;
  request.callback = [this](const HttpResponse& r) { onResponseCallbackApp(r); };
  HttpClient::getInstance().send(std::move(request));
  // Two records with different lives: imageTags keeps the tag after a good reply, while
  // _iconsInFlight loses it with any reply and is what the queue waits on.
  imageTags.push_back(tag);
  _iconsInFlight.push_back(tag);
}

void AppManager::onResponseCallbackApp(const HttpResponse& response) {
  const std::string& tag = response.tag;
  // Done before the outcome is looked at; a tag left here would hold up the queue for good.
  removeAll(_iconsInFlight, tag);
  if (!response.succeeded) {
    removeAll(imageTags, tag);
    // The first failure creates the record with its starting delay. That delay is used before it
    // is doubled, and with the tag gone from imageTags the icon can be asked for again.
    IconRetry& r = _iconRetry[tag];
    r.notBefore = now() + r.delay;
    r.delay = std::min(r.delay * 2, kMaxRetryDelay);
    log("http fail: %s", response.error.c_str());
    return;
  }
  RefPtr<Image> image;
  RefPtr<Texture> texture;
  int width = 0, height = 0;
  // The size is read before decoding, so an oversized picture is never unpacked into memory. If
  // the size cannot be read, the decoder decides.
  if (Image::readSize(response.body.data(), response.body.size(), &width, &height) &&
      (width > kMaxIconSide || height > kMaxIconSide)) {
    log("AppList : the icon %s is %d x %d, larger than %d x %d; its entry stays without one", tag.c_str(), width,
        height, kMaxIconSide, kMaxIconSide);
  } else {
    image = Image::createWithImageData(response.body.data(), response.body.size());
    if (image) texture = Texture::createWithImage(image.get());
    else log("AppList : the icon %s does not decode; its entry stays without one", tag.c_str());
  }
  // The tag stays in imageTags either way: a picture that does not decode,
  // or is too large, would be no better the next time.
  for (int which : {APPLIST_TUICHU, APPLIST_XIN, APPLIST_HUOBAO}) {
    for (APP_TYPE& app : list(which)) {
      // The tag is rebuilt for each entry, so all entries sharing the name get the same image, or
      // all are marked as having none.
      if (app.image || app.noIcon || kLists[which].prefix + app.app_name != tag) continue;
      if (image) {
        app.image = image;
        app.texture = texture;
      } else {
        app.noIcon = true;
      }
      if (which == APPLIST_TUICHU && image) log("http png success");
    }
  }
}

// Sends at most one request per step, taking the lists in turn and each from its last entry to its
// first.
void AppManager::stepIconQueue() {
  // One download at a time: the queue waits while any icon is on its way.
  if (!_iconsInFlight.empty()) return;
  for (int which : {APPLIST_TUICHU, APPLIST_XIN, APPLIST_HUOBAO}) {
    std::vector<APP_TYPE>& entries = list(which);
    for (int i = static_cast<int>(entries.size()); i-- > 0;) {
      const APP_TYPE& app = entries[static_cast<size_t>(i)];
      if (app.image || app.noIcon) continue;
      const std::string tag = kLists[which].prefix + app.app_name;
      // Done under its name by an entry of the same name, or waiting after a
      // failure: the queue goes on to the next entry.
      if (ishadValueFromVector(imageTags, tag)) continue;
      auto retry = _iconRetry.find(tag);
      if (retry != _iconRetry.end() && now() < retry->second.notBefore) continue;
      requestIcon(which, i);
      return;
    }
  }
}

// --- links ------------------------------------------------------------------

bool AppManager::isOpenableLink(const std::string& link) {
  // A link without a scheme is refused too, as its scheme comes out empty.
  const std::string s = lowerScheme(link);
  return s == "http" || s == "https" || s == "market";
}

// Stricter than isOpenableLink: a market link can be opened but not downloaded as a picture.
bool AppManager::isFetchableAddress(const std::string& address) {
  const std::string s = lowerScheme(address);
  return s == "http" || s == "https";
}

// False means the link was refused and nothing was handed to SDKManager.
bool AppManager::openApp(const APP_TYPE& app) {
  if (!isOpenableLink(app.app_link)) {
    log("AppList : the link '%s' of %s is not http, https or market; not opened", app.app_link.c_str(),
        app.app_name.c_str());
    return false;
  }
  SDKManager::getInstance()->onApp(app.app_link);
  return true;
}

// --- helpers ----------------------------------------------------------------

std::vector<std::string> AppManager::split(const std::string& text, char separator) {
  // Empty pieces are kept except at the end: "a&&b" gives "a", "" and "b", but "a&" gives only
  // "a". An empty text gives no pieces.
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Takes the value of "package" from the query: "x?id=1&package=a.b" gives "a.b". Without a
// question mark the whole link is searched. The value ends at a second equals sign, and the first
// match counts.
std::string AppManager::getPackageName(const std::string& link) {
  const size_t q = link.find('?');
  const std::string query = q == std::string::npos ? link : link.substr(q + 1);
  for (const std::string& piece : split(query, '&')) {
    const std::vector<std::string> kv = split(piece, '=');
    if (!kv.empty() && kv[0] == "package") return kv.size() > 1 ? kv[1] : std::string();
  }
  return {};
}

bool AppManager::ishadValueFromVector(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Entries count as the same when their links are equal; name and id are not compared.
bool AppManager::ishadValueFromVector(const std::vector<APP_TYPE>& values, const APP_TYPE& value) {
  return std::any_of(values.begin(), values.end(), [&](const APP_TYPE& a) { return a.app_link == value.app_link; });
}

// Reports an app id to the service. No callback is set, so a failed report is neither noticed nor
// repeated here.
void addTongJi(int app_id) {
  HttpRequest request;
  request.url = AppManager::getInstance()->getServiceHost() + "/port/api/appDown?app_id=" + std::to_string(app_id);
  HttpClient::getInstance().send(std::move(request));
}
