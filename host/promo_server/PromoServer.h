#pragma once
// The publisher's web service, run locally: the three app lists and the icon
// pictures, read from a folder of fixtures and served on a loopback port.
//
// Fixture folder: "apps.json" and the icon pictures beside it (or in the
// folder given as the icon folder):
//   { "lists": { "1": [ { "app_id": 101, "app_name": "Name",
//                          "app_link": "market://details?id=org.x&package=org.x",
//                          "icon": "file.png" }, ... ],
//                "2": [...], "5": [...] } }
// An entry may give "app_image", "ac_image1" and "ac_image2" itself; "{base}"
// in them is replaced by the server's address ("http://127.0.0.1:<port>") and
// "{hostport}" by "127.0.0.1:<port>". Without them every address is
// {base}/icons/<icon>.
//
// The fixtures are read as the game reads outside JSON (kvt::parseJson): a
// file nested deeper than that allows is refused.
//
// Routes: GET /port/api/appList?type=T&source_id=4 (the list of type T as
// {"code":0,"data":{"apps":[...]}}), GET /icons/<file>, GET /port/api/appDown,
// GET /port/api/protocal?p_type=1 (the privacy policy as
// {"code":0,"data":{"p_content":"<p>...</p>"}}, its HTML read from
// "policy.html" in the fixture folder).
//
// Faults, for tests: each list type and each icon file (or every icon) can be
// told to answer the next `times` requests (-1: every one) with a fault.
// A stalled request is held until releaseStalls() or stop(), then dropped.
//
// Threading: the server answers on its own threads; every public call is safe
// from any thread.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Response;
}

namespace host {

enum class PromoFault {
  None,
  Fail,       // status 500 with a short text
  Stall,      // no answer until released
  BadJson,    // a list cut off in the middle
  NoApps,     // {"data":{}}: the "apps" member missing
  EmptyList,  // "apps": []
  BadIcon,    // bytes that are no picture
  HugeIcon,   // a body far over any icon's size (kHugeIconBytes)
  NoData,     // policy: {"code":0}, the "data" member missing
  NoContent,  // policy: {"code":0,"data":{}}, "p_content" missing
  DeepJson,   // lists and policy: kDeepJsonBytes of '[' (nesting no parser may recurse through)
  LongList,   // lists: kLongListApps apps of their own links, well inside the client's body cap
  GiantIcon,  // icons: a PNG of kGiantIconSide x kGiantIconSide that packs into a few hundred KB
};

// "fail", "stall", "badjson", "noapps", "empty", "badicon", "huge", "nodata",
// "nocontent", "deep", "long", "giant"; false for an unknown word.
bool parsePromoFault(const std::string& word, PromoFault& out);

class PromoServer {
 public:
  static constexpr size_t kHugeIconBytes = 12u << 20;
  static constexpr size_t kDeepJsonBytes = 1000000;
  static constexpr int kLongListApps = 100000;
  static constexpr int kGiantIconSide = 8192;

  // The bodies of those faults, made once per process (the giant PNG takes
  // a moment to pack).
  static std::string deepJson();
  static std::string longList(int apps);
  static const std::string& giantIcon();

  PromoServer();
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  // Reads the fixtures and starts listening on `bindHost`:`port` (0: a free
  // port the system picks). False, with `error` set, when the fixtures cannot
  // be read or the port cannot be bound. The icon folder defaults to the
  // fixture folder.
  bool start(const std::string& fixtureDir, std::string& error, const std::string& iconDir = "",
             const std::string& bindHost = "127.0.0.1", int port = 0);
  // Releases stalled requests and stops; returns once the threads are gone.
  void stop();

  int port() const { return _port; }
  // "http://127.0.0.1:<port>", the game's web-service host.
  std::string baseUrl() const;

  // The next `times` requests of list `type` (1, 2, 5) get `fault`.
  void setListFault(int type, PromoFault fault, int times = -1);
  // The same for one icon file, or for every icon when `file` is empty.
  void setIconFault(const std::string& file, PromoFault fault, int times = -1);
  // The next `times` policy requests get `fault` (Fail, Stall, BadJson,
  // NoData, NoContent).
  void setPolicyFault(PromoFault fault, int times = -1);
  void clearFaults();
  // Lets every held request go (its connection is closed without an answer).
  void releaseStalls();

  // Requests seen so far, as "path?query", in arrival order.
  std::vector<std::string> requests() const;
  // Requests whose "path?query" starts with `prefix`.
  int count(const std::string& prefix) const;
  // The most icon requests that were being answered at one time.
  int maxIconsInFlight() const;
  // Icon requests being answered (held ones included) right now.
  int iconsInFlight() const;

 private:
  struct FaultRule {
    PromoFault fault = PromoFault::None;
    int times = 0;  // -1: for ever
  };
  PromoFault takeFault(std::map<std::string, FaultRule>& rules, const std::string& key);
  void hold();
  // The faults every route answers alike: a failed service (500, `failure`
  // as the text) and a stalled one (held until released, then 503). False,
  // and nothing answered, for any other fault.
  bool answerFailOrStall(PromoFault fault, const char* failure, httplib::Response& res);
  bool loadFixtures(const std::string& dir, std::string& error);
  std::string listBody(int type) const;

  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
  std::string _iconDir;
  // type -> the entries' JSON objects, serialised with "{base}" unresolved.
  std::map<int, std::vector<std::string>> _lists;

  mutable std::mutex _mutex;
  std::condition_variable _released;
  unsigned _releaseSerial = 0;
  bool _stopping = false;
  std::map<std::string, FaultRule> _listFaults;  // key: the type in decimal
  std::map<std::string, FaultRule> _iconFaults;  // key: the file, "" for all
  std::map<std::string, FaultRule> _policyFaults;  // one key, ""
  std::string _policyHtml;
  std::vector<std::string> _requests;
  int _iconsInFlight = 0;
  int _maxIconsInFlight = 0;
};

}  // namespace host
