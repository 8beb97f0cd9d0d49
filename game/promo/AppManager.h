#pragma once
// The publisher's lists of its other apps: exit (tuichu, type 1), new (xin,
// type 2) and hot (huobao, type 5), fetched once per run as JSON from the
// publisher's web service, without the apps already installed; and their
// icons, downloaded one at a time by a queue that starts once all three lists
// are ready. The panels read the lists, the ready flags and the NEW picks
// directly and ask for the icon of a slot they are about to show.
//
// Order of work:
//  - SDKManager::setAppList stores the installed packages and calls
//    addXinAppHttp, addHuoBaoAppHttp, addTuiChuAppHttp. Each list is asked for
//    while its tag is not in listTags.
//  - A failed request, or a reply that does not parse (nested deeper than
//    kvt::kJsonMaxDepth counts as not parsing) or has no "apps" array,
//    releases the tag and asks again after a wait that doubles from 0.5 s to
//    60 s (without a limit on the count). A parsed "apps" array makes the list
//    ready, also when it is empty, so the panels stop waiting. Only its first
//    kMaxApps elements are read; the rest are dropped with one log line, so a
//    reply of any length costs at most that many entries and their log lines.
//  - Once all three are ready, "http_request_node" on the running scene runs
//    the icon queue every 0.02 s: the first entry without a picture (exit list,
//    then new, then hot, each from its last entry to its first) is asked for,
//    and nothing else while an icon is on its way.
//  - An icon that fails waits before its next try (the same doubling wait per
//    icon tag) and the queue moves on to the others. Bytes that do not decode,
//    a picture whose header says it is wider or taller than kMaxIconSide
//    (refused before decoding), or an icon address that is not http or https,
//    mark the entry "no icon": it is never asked for again and no texture is
//    made of it. A picture that decodes gets one texture, which every entry
//    and every slot showing that icon shares.
//  - Only links with the schemes http, https or market are handed to the Java
//    part (openApp); anything else is logged and skipped.
// All of it runs on the game thread; the HTTP client answers there too.
#include <map>
#include <string>
#include <vector>

#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"

namespace kvt {
class Image;
class Texture;
struct HttpResponse;
}  // namespace kvt

// One promoted app. Copies share the decoded icon.
struct APP_TYPE {
  int app_id = 0;
  std::string app_name;
  std::string app_link;
  std::string app_image;
  std::string ac_image2;
  std::string ac_image1;
  // The decoded icon; null until it has been downloaded.
  kvt::RefPtr<kvt::Image> image;
  // `image` ready to draw, made once and shared by every slot that shows it
  // (promo::addPicture makes it on first use when only `image` was given).
  mutable kvt::RefPtr<kvt::Texture> texture;
  // The Android package name from app_link's "package" query value.
  std::string package;
  // The icon cannot be had (its bytes do not decode, or its address is not
  // http or https): panels show the entry without a picture.
  bool noIcon = false;
};

// The three lists, as the service numbers them.
enum APPLIST { APPLIST_TUICHU = 0, APPLIST_XIN = 1, APPLIST_HUOBAO = 2 };

class AppManager {
 public:
  // The web-service host the game asks when nothing else is set. The name
  // can never resolve: until the publisher's real host is configured
  // (setServiceHost), the game asks nobody rather than a stranger whose
  // pictures it would decode and whose links it would hand to Java.
  static constexpr const char* kDefaultServiceHost = "http://promo.kelvatrope.invalid";
  static constexpr const char* kQueueNodeName = "http_request_node";
  static constexpr double kQueueInterval = 0.02;
  static constexpr double kFirstRetryDelay = 0.5;
  static constexpr double kMaxRetryDelay = 60;
  static constexpr int kNoPick = 666;
  // Elements of one reply read into a list: far more than any panel shows
  // (the more-apps grid's rows of four scroll through a hundred), and few
  // enough that a reply of any length parses, logs and later draws in a
  // bounded time.
  static constexpr int kMaxApps = 100;
  // An icon is shown at most a few hundred pixels wide; a larger picture is
  // refused from its header, before its pixels cost memory and decode time.
  static constexpr int kMaxIconSide = 512;

  static AppManager* getInstance();
  virtual ~AppManager() = default;

  virtual bool getisFirst() const { return isFirst; }
  virtual void setisFirst(bool first) { isFirst = first; }

  // "http://host[:port]" without a trailing slash; a trailing slash given is
  // dropped.
  void setServiceHost(const std::string& host);
  const std::string& getServiceHost() const { return _serviceHost; }

  void addTuiChuAppHttp();
  void addXinAppHttp();
  void addHuoBaoAppHttp();
  void onResponseCallback(const kvt::HttpResponse& response);

  // The icon of entry `index` of the new (addPngHttp), exit (addPngHttp2) and
  // hot (addPngHttp3) list. Safe at any rate: at most one download per icon
  // tag is in flight, a failed one waits out its delay, and an entry with its
  // picture or marked "no icon" is not asked for.
  void addPngHttp(int index);
  void addPngHttp2(int index);
  void addPngHttp3(int index);
  void onResponseCallbackApp(const kvt::HttpResponse& response);

  // One step of the icon queue (what "http_request_node" runs).
  void stepIconQueue();

  // Hands the app's link to the Java part when its scheme is http, https or
  // market; false (and a log line) otherwise.
  bool openApp(const APP_TYPE& app);

  // Pieces of `text` between separators: "a&&b" -> [a, "", b]; "a&" -> [a];
  // "" -> [].
  static std::vector<std::string> split(const std::string& text, char separator);
  // The value of the first "package" key in the link's query (the whole link
  // when it has no "?"); empty when there is none.
  static std::string getPackageName(const std::string& link);
  static bool ishadValueFromVector(const std::vector<std::string>& values, const std::string& value);
  // True when an entry has the same app_link.
  static bool ishadValueFromVector(const std::vector<APP_TYPE>& values, const APP_TYPE& value);
  // Scheme checks, case-insensitive.
  static bool isOpenableLink(const std::string& link);
  static bool isFetchableAddress(const std::string& address);

  // Sorts Bottom_New and returns the index to draw again, or kNoPick when no
  // two picks lie within 1 of each other.
  int getNotGoodIndex();
  // Draws the six NEW picks for a hot list of n entries.
  void drawNewPicks(int n);

  // The list, its ready flag, its tags and its icon operation by APPLIST.
  std::vector<APP_TYPE>& list(int which);
  bool isReady(int which) const;
  static const char* listTag(int which);
  static const char* iconPrefix(int which);

  // Fields the panels read directly.
  bool tuiChuReady = false;
  bool xinReady = false;
  bool huoBaoReady = false;
  int newPattern = 0;
  int Bottom_New[6] = {1, 6, 10, 20, 30, 40};
  std::vector<APP_TYPE> tuiChuApps;
  std::vector<APP_TYPE> xinApps;
  std::vector<APP_TYPE> huoBaoApps;
  // Icon tags asked for and not failed (in flight or done).
  std::vector<std::string> imageTags;
  // List tags asked for and not failed.
  std::vector<std::string> listTags;
  bool isFirst = true;

  // Icon downloads on their way now.
  int iconsInFlight() const { return static_cast<int>(_iconsInFlight.size()); }
  // The wait before the next try of a failed list, in seconds.
  double nextListDelay(int which) const { return _listDelay[which]; }

 private:
  AppManager();

  struct IconRetry {
    double notBefore = 0;
    double delay = kFirstRetryDelay;
  };

  void sendList(int which);
  void retryListLater(int which);
  void requestIcon(int which, int index);
  void startIconQueue();
  static int listOfTag(const std::string& tag);
  static double now();

  std::string _serviceHost = kDefaultServiceHost;
  double _listDelay[3] = {kFirstRetryDelay, kFirstRetryDelay, kFirstRetryDelay};
  std::map<std::string, IconRetry> _iconRetry;
  std::vector<std::string> _iconsInFlight;
};

// Tells the service that app `app_id` was opened; the answer is not read.
void addTongJi(int app_id);
