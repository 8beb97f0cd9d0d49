/*
 * Serves app lists, icons and a policy page over local HTTP from a fixture folder, and can be told
 * to answer chosen requests wrongly. start() turns the fixtures into ready JSON strings, binds the
 * port and runs the listener in a thread; the list, icon and policy handlers take their fault
 * under _mutex, let go of it, then build the reply. Faults, the request log and the icon counters
 * are shared with callers through that mutex. The lists, policy text and icon folder are read
 * without it, so they must not change while the server runs. stop() wakes stalled handlers before
 * it joins the thread.
 */
#include "promo_server/PromoServer.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <zlib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "kvt/io/Json.h"

namespace host {

namespace {

// Fails just when the file cannot be opened, and then leaves `out` as it was. An empty file is a
// success with empty text.
bool readFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The search goes on after the inserted text, so a `to` that contains `from` does not loop. `from`
// must not be empty: it would match at the same spot without end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// An icon file name as the route gives it: one plain name, nothing that could
// climb out of the icon folder.
bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

// Words match exactly, case included. An unknown word returns false and leaves `out` alone; "none"
// is a known word, so it succeeds.
bool parsePromoFault(const std::string& word, PromoFault& out) {
  static const std::map<std::string, PromoFault> words = {
      {"none", PromoFault::None},       {"fail", PromoFault::Fail},        {"stall", PromoFault::Stall},
      {"badjson", PromoFault::BadJson}, {"noapps", PromoFault::NoApps},    {"empty", PromoFault::EmptyList},
      {"badicon", PromoFault::BadIcon}, {"huge", PromoFault::HugeIcon},
      {"nodata", PromoFault::NoData},   {"nocontent", PromoFault::NoContent}, {"deep", PromoFault::DeepJson},
      {"long", PromoFault::LongList},   {"giant", PromoFault::GiantIcon}};
  auto it = words.find(word);
  if (it == words.end()) return false;
  out = it->second;
  return true;
}

// Arrays are opened and not closed, so each byte takes a parser one level deeper: what is tested
// is its depth limit, not its syntax check.
std::string PromoServer::deepJson() { return std::string(kDeepJsonBytes, '['); }

std::string PromoServer::longList(int apps) {
  std::string body = "{\"code\":0,\"data\":{\"apps\":[";
  // A hint, not a bound: an entry with a one-digit number is already 64 bytes without its comma,
  // and longer numbers make the string grow. The cast comes first so the product is not computed
  // in int.
  body.reserve(static_cast<size_t>(apps) * 64 + 64);
  for (int i = 0; i < apps; ++i) {
    if (i) body += ',';
    const std::string n = std::to_string(i);
    // No picture address: the list's length is the fault, not its icons.
    body += "{\"app_id\":" + n + ",\"app_name\":\"Long " + n + "\",\"app_link\":\"package=org.long." + n + "\"}";
  }
  body += "]}}";
  return body;
}

namespace {

// Writes one PNG chunk: length, type, data, CRC. The length counts the data alone while the CRC
// covers type and data, so an empty IEND has length 0 and still takes 12 bytes. `type` must have
// four characters.
void appendChunk(std::string& png, const char* type, const std::string& data) {
  auto be32 = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
  };
  be32(static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// One colour all over, packed row by row: the first row by the Sub filter,
// the others by the Up filter, so the deflated stream is nearly all zeros
// and the 256 MiB of pixels never exist at once here.
std::string makeGiantIcon(int side) {
  // Four bytes a pixel; each row buffer has one more in front for PNG's filter type.
  const size_t stride = static_cast<size_t>(side) * 4;
  std::string row(stride + 1, '\0');
  std::string idat;
  z_stream z{};
  deflateInit(&z, 9);
  std::string out(1 << 16, '\0');
  // Feeds one row and drains the compressor. A full output buffer means more may be waiting, so
  // deflate runs again until it leaves room; with Z_FINISH this also brings out the end of the
  // stream.
  auto pump = [&](const std::string& in, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  for (int y = 0; y < side; ++y) {
    // Wipes the colour left from row 0. Under the Up filter those bytes would be added to the row
    // above and the colour would change from row to row.
    std::fill(row.begin(), row.end(), '\0');
    if (y == 0) {
      row[0] = 1;  // Sub: the first pixel, then differences of zero
      const char colour[4] = {static_cast<char>(0xF0), static_cast<char>(0x90), 0x30, static_cast<char>(0xFF)};
      std::copy(colour, colour + 4, row.begin() + 1);
    } else {
      row[0] = 2;  // Up: the same as the row above
    }
    // The last row must carry Z_FINISH, or the stream would lack its end and checksum. For side 3,
    // rows 0 and 1 go in plain and row 2 finishes.
    pump(row, y + 1 == side ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  std::string ihdr;
  for (int v : {side, side})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF);
  // The length is given because the text holds zero bytes. With the two four-byte sizes before it,
  // the header comes to the 13 bytes PNG asks for.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", ihdr);
  appendChunk(png, "IDAT", idat);
  appendChunk(png, "IEND", "");
  return png;
}

}  // namespace

// Built by the first request that needs it and kept until the program ends. Handlers may ask at
// the same time: call_once makes the others wait for the finished bytes.
const std::string& PromoServer::giantIcon() {
  static std::once_flag once;
  static std::string bytes;
  std::call_once(once, [] { bytes = makeGiantIcon(kGiantIconSide); });
  return bytes;
}

PromoServer::PromoServer() = default;
// The listener thread must be joined before the members go: destroying a joinable std::thread ends
// the program.
PromoServer::~PromoServer() { stop(); }

// Names loopback whatever host start() was told to bind, with the port it really got, which
// matters when port 0 asked for any free one.
std::string PromoServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

// Reads apps.json, whose "lists" object maps a type number to an array of entries. A failure in a
// later list leaves the earlier ones loaded, but start() then gives up before making a server.
bool PromoServer::loadFixtures(const std::string& dir, std::string& error) {
  const std::filesystem::path file = std::filesystem::path(dir) / "apps.json";
  std::string text;
  if (!readFile(file, text)) {
    error = "cannot read " + file.string();
    return false;
  }
  rapidjson::Document doc;
  std::string why;
  if (!kvt::parseJson(doc, text, kvt::kJsonMaxDepth, &why)) {
    error = file.string() + ": not JSON: " + why;
    return false;
  }
  if (!doc.IsObject() || !doc.HasMember("lists") || !doc["lists"].IsObject()) {
    error = file.string() + ": not an object with a \"lists\" object";
    return false;
  }
  // The policy page is optional: without one the service serves a line.
  if (!readFile(std::filesystem::path(dir) / "policy.html", _policyHtml)) _policyHtml = "<p>Privacy policy</p>";
  _lists.clear();
  for (auto m = doc["lists"].MemberBegin(); m != doc["lists"].MemberEnd(); ++m) {
    // A name that is not a number becomes type 0.
    const int type = std::atoi(m->name.GetString());
    if (!m->value.IsArray()) {
      error = file.string() + ": list " + m->name.GetString() + " is not an array";
      return false;
    }
    // Creates the list even for an empty array, so that type answers with no apps instead of 404.
    // Two names with the same number, such as "1" and "01", add to one list.
    std::vector<std::string>& entries = _lists[type];
    for (auto& e : m->value.GetArray()) {
      // Entries go out as written, so a fixture can carry odd members on
      // purpose; only "icon" is turned into the three picture addresses.
      if (e.IsObject() && e.HasMember("icon") && e["icon"].IsString()) {
        // The port is not known until start() binds, so the address keeps a placeholder that
        // listBody() fills in for each reply.
        const std::string address = std::string("{base}/icons/") + e["icon"].GetString();
        // An address the fixture gives itself is kept. Key and value are copied into the
        // document's allocator, since `address` is gone before the entry is written out.
        for (const char* key : {"app_image", "ac_image1", "ac_image2"})
          if (!e.HasMember(key))
            e.AddMember(rapidjson::Value(key, doc.GetAllocator()), rapidjson::Value(address.c_str(), doc.GetAllocator()),
                        doc.GetAllocator());
        e.RemoveMember("icon");
      }
      rapidjson::StringBuffer sb;
      rapidjson::Writer<rapidjson::StringBuffer> w(sb);
      e.Accept(w);
      entries.emplace_back(sb.GetString(), sb.GetSize());
    }
  }
  return true;
}

std::string PromoServer::listBody(int type) const {
  std::string body = "{\"code\":0,\"data\":{\"apps\":[";
  auto it = _lists.find(type);
  if (it != _lists.end()) {
    for (size_t i = 0; i < it->second.size(); ++i) {
      if (i) body += ',';
      body += it->second[i];
    }
  }
  body += "]}}";
  replaceAll(body, "{base}", baseUrl());
  replaceAll(body, "{hostport}", "127.0.0.1:" + std::to_string(_port));
  return body;
}

// Call with _mutex held, as it changes the rule. A negative `times` has no end, 0 is used up, and
// a positive one counts down: with 2, two requests get the fault and the third gets None.
PromoFault PromoServer::takeFault(std::map<std::string, FaultRule>& rules, const std::string& key) {
  auto it = rules.find(key);
  if (it == rules.end() || it->second.times == 0) return PromoFault::None;
  if (it->second.times > 0) --it->second.times;
  return it->second.fault;
}

// Waits for a release that comes after this call. The serial is noted on entry, so a request that
// stalls after one release waits for the next. Takes _mutex itself, so the caller must not hold
// it.
void PromoServer::hold() {
  std::unique_lock<std::mutex> lock(_mutex);
  const unsigned serial = _releaseSerial;
  _released.wait(lock, [&] { return _stopping || _releaseSerial != serial; });
}

// True means the reply is set and the handler must return. A stalled request keeps its server
// thread until released, then gets 503 and not its usual answer.
bool PromoServer::answerFailOrStall(PromoFault fault, const char* failure, httplib::Response& res) {
  if (fault == PromoFault::Fail) {
    res.status = 500;
    res.set_content(failure, "text/plain");
    return true;
  }
  if (fault == PromoFault::Stall) {
    hold();
    res.status = 503;
    res.set_content("released", "text/plain");
    return true;
  }
  return false;
}

// Returns false with `error` set if already running, if the fixtures do not load or if the port
// cannot be bound. Faults set beforehand stay in force, and the request log carries on across a
// restart.
bool PromoServer::start(const std::string& fixtureDir, std::string& error, const std::string& iconDir,
                        const std::string& bindHost, int port) {
  if (_server) {
    error = "already running";
    return false;
  }
  if (!loadFixtures(fixtureDir, error)) return false;
  _iconDir = iconDir.empty() ? fixtureDir : iconDir;
  // Left true by an earlier stop(), it would make every stall end at once.
  _stopping = false;
  _server = std::make_unique<httplib::Server>();
  httplib::Server& s = *_server;
  // stop() waits for idle kept-alive connections; keep that short.
  s.set_keep_alive_timeout(1);
  // A reply goes out as headers then body: with Nagle's wait the body sits
  // until the client acknowledges the headers, which it delays (40 ms on
  // Linux), so every request on a kept-alive connection would take that long.
  s.set_tcp_nodelay(true);

  // Runs before routing, so requests that end in 404 are logged too. "?a=2&type=1" is logged as
  // "?type=1&a=2", which lets count() find a list by prefix. Unhandled passes the request on to
  // its route.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::string line = req.path;
    if (!req.params.empty()) {
      line += '?';
      bool first = true;
      // The query as sent, rebuilt in a fixed order: type first, then the rest.
      if (req.has_param("type")) {
        line += "type=" + req.get_param_value("type");
        first = false;
      }
      for (const auto& [k, v] : req.params) {
        if (k == "type") continue;
        if (!first) line += '&';
        line += k + "=" + v;
        first = false;
      }
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(line);
    return httplib::Server::HandlerResponse::Unhandled;
  });

  s.Get("/port/api/appList", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string type = req.get_param_value("type");
    PromoFault fault;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Rules are keyed by the type's text as setListFault() writes it, while the list is found by
      // number: "01" reaches list 1 but not its fault.
      fault = takeFault(_listFaults, type);
    }
    const int t = std::atoi(type.c_str());
    // A fault is served even for a type that has no list.
    if (!_lists.count(t) && fault == PromoFault::None) {
      res.status = 404;
      res.set_content("no such list", "text/plain");
      return;
    }
    if (answerFailOrStall(fault, "list service failed", res)) return;
    switch (fault) {
      case PromoFault::BadJson: {
        std::string body = listBody(t);
        // Half the body lacks the closing brackets, so it cannot parse.
        body.resize(body.size() / 2);
        res.set_content(body, "application/json");
        return;
      }
      case PromoFault::NoApps: res.set_content("{\"code\":0,\"data\":{}}", "application/json"); return;
      case PromoFault::DeepJson: res.set_content(deepJson(), "application/json"); return;
      case PromoFault::LongList: res.set_content(longList(kLongListApps), "application/json"); return;
      case PromoFault::EmptyList: res.set_content("{\"code\":0,\"data\":{\"apps\":[]}}", "application/json"); return;
      // Takes None as well as the faults that mean nothing for a list.
      default: res.set_content(listBody(t), "application/json"); return;
    }
  });

  s.Get(R"(/icons/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string file = req.matches[1].str();
    PromoFault fault;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      fault = takeFault(_iconFaults, file);
      // The file's own rule goes first; the rule under "" covers any icon and is not used up when
      // the first one applied.
      if (fault == PromoFault::None) fault = takeFault(_iconFaults, "");
      _maxIconsInFlight = std::max(_maxIconsInFlight, ++_iconsInFlight);
    }
    // Lowers the count on every way out of the handler. A stalled icon counts as in flight while
    // it is held.
    struct Leave {
      PromoServer* s;
      ~Leave() {
        std::lock_guard<std::mutex> lock(s->_mutex);
        --s->_iconsInFlight;
      }
    } leave{this};
    std::string bytes;
    if (answerFailOrStall(fault, "icon service failed", res)) return;
    switch (fault) {
      case PromoFault::BadIcon:
      case PromoFault::BadJson:
        res.set_content("this is not a picture", "image/png");
        return;
      case PromoFault::HugeIcon:
        bytes.assign(kHugeIconBytes, '\0');
        // A true PNG signature followed by zeros: it passes a look at the first bytes but has no
        // valid chunk.
        bytes.replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
        res.set_content(bytes, "image/png");
        return;
      case PromoFault::GiantIcon: res.set_content(giantIcon(), "image/png"); return;
      default: break;
    }
    // The name is checked before the disk is touched; a refused name and a missing file get the
    // same 404.
    if (!plainFileName(file) || !readFile(std::filesystem::path(_iconDir) / file, bytes)) {
      res.status = 404;
      res.set_content("no such icon", "text/plain");
      return;
    }
    res.set_content(bytes, "image/png");
  });

  s.Get("/port/api/protocal", [this](const httplib::Request& req, httplib::Response& res) {
    PromoFault fault;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      fault = takeFault(_policyFaults, "");
    }
    if (req.get_param_value("p_type") != "1" && fault == PromoFault::None) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
      return;
    }
    // Built before the fault is looked at, because BadJson sends the first half of this same body.
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("code");
    w.Int(0);
    w.Key("data");
    w.StartObject();
    w.Key("p_content");
    w.String(_policyHtml.data(), static_cast<rapidjson::SizeType>(_policyHtml.size()));
    w.EndObject();
    w.EndObject();
    if (answerFailOrStall(fault, "policy service failed", res)) return;
    switch (fault) {
      case PromoFault::BadJson: {
        std::string body = out.GetString();
        body.resize(body.size() / 2);
        res.set_content(body, "application/json");
        return;
      }
      // NoData leaves out "data" altogether; NoContent below sends it as an empty object, without
      // "p_content".
      case PromoFault::NoData: res.set_content("{\"code\":0}", "application/json"); return;
      case PromoFault::DeepJson: res.set_content(deepJson(), "application/json"); return;
      case PromoFault::NoContent: res.set_content("{\"code\":0,\"data\":{}}", "application/json"); return;
      default: res.set_content(out.GetString(), "application/json"); return;
    }
  });

  s.Get("/port/api/appDown", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"code\":0}", "application/json");
  });

  // Binding here and not in the thread means the port is known, and a failure can be reported,
  // before start() returns.
  _port = port == 0 ? s.bind_to_any_port(bindHost) : (s.bind_to_port(bindHost, port) ? port : -1);
  if (_port <= 0) {
    error = "cannot listen on " + bindHost + ":" + std::to_string(port);
    // Without this the next start() would answer "already running".
    _server.reset();
    _port = 0;
    return false;
  }
  _thread = std::thread([this] { _server->listen_after_bind(); });
  // A stop() that comes before the server runs is lost and leaves its thread in
  // accept() for ever (a run of 0 seconds stops at once): wait until it listens.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!_server->is_running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Does nothing when no server is there, so it may be called twice. The thread uses _server, which
// is why the reset comes after the join.
void PromoServer::stop() {
  if (!_server) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Set under the lock so that a handler between its check and its sleep in hold() cannot miss
    // the wake-up; the join would then wait on it for ever.
    _stopping = true;
  }
  _released.notify_all();
  _server->stop();
  if (_thread.joinable()) _thread.join();
  _server.reset();
}

// Replaces the rule for that type, along with whatever count it had left.
void PromoServer::setListFault(int type, PromoFault fault, int times) {
  std::lock_guard<std::mutex> lock(_mutex);
  _listFaults[std::to_string(type)] = {fault, times};
}

void PromoServer::setIconFault(const std::string& file, PromoFault fault, int times) {
  std::lock_guard<std::mutex> lock(_mutex);
  _iconFaults[file] = {fault, times};
}

void PromoServer::setPolicyFault(PromoFault fault, int times) {
  std::lock_guard<std::mutex> lock(_mutex);
  _policyFaults[""] = {fault, times};
}

// Requests already stalled stay so until releaseStalls() or stop().
void PromoServer::clearFaults() {
  std::lock_guard<std::mutex> lock(_mutex);
  _listFaults.clear();
  _iconFaults.clear();
  _policyFaults.clear();
}

void PromoServer::releaseStalls() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_releaseSerial;
  }
  _released.notify_all();
}

std::vector<std::string> PromoServer::requests() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests;
}

// Matches the start of the logged line, so "type=1" at the end of a prefix also counts type=10. An
// empty prefix counts all requests.
int PromoServer::count(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(std::count_if(_requests.begin(), _requests.end(),
                                        [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
}

// The highest count so far; clearFaults() and a restart leave it as it is.
int PromoServer::maxIconsInFlight() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _maxIconsInFlight;
}

int PromoServer::iconsInFlight() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _iconsInFlight;
}

}  // namespace host
