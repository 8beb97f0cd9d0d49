/*
 * Stands in for the app's Java side within the process. A config starts as defaultConfig(), is
 * changed in place by mergeConfig(), and is then moved into a SimulatedJava object. Its install()
 * has to run before the game makes its first Java call, and afterStart() once the engine runs. A
 * call from the game reaches a handler on the bridge, which hands the method's configured
 * callbacks to the Director's scheduler through fire() and then returns, so callbacks come later,
 * on simulated time.
 */
#include "java_part/SimulatedJava.h"

#include <rapidjson/document.h>

#include <cstdio>

#include "kvt/base/Log.h"
#include "kvt/io/Json.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"

namespace host {

const char* const kHelperClass = "org/kelvatrope/lib/KelvatropeHelper";

namespace {
// These signatures also choose the kind of handler: install() compares a method's signature with
// kString and kVoidString, and registers whatever matches neither as a void method without
// arguments.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kVoidString = "(Ljava/lang/String;)V";

// With the signature alone this gives a method that can be called but answers nothing and calls
// nothing back.
JavaMethod method(const char* sig, std::optional<std::string> answer = std::nullopt,
                  std::vector<std::pair<std::string, double>> callbacks = {}) {
  JavaMethod m;
  m.signature = sig;
  m.answer = std::move(answer);
  m.callbacks = std::move(callbacks);
  return m;
}
}  // namespace

// A method left out of this table is not registered by install(), just like one set to null. For
// the rewarded video the close comes at 3 seconds and the next load at 4; mergeConfig() keeps the
// same one-second gap when it rebuilds that entry.
SimulatedConfig defaultConfig() {
  SimulatedConfig c;
  // A phone with a store login, ads that load and play, a 50-pixel banner and
  // English as its language.
  c.java = {
      {"showBanner", method(kVoid, std::nullopt, {{"onBannerSuccess", 0.5}})},
      {"hideBanner", method(kVoid)},
      {"getBannerHeight", method(kString, "50")},
      {"showRewardVideo", method(kVoid, std::nullopt, {{"onRewardVideoCloseComplete", 3.0}, {"onRewardVideoSuccess", 4.0}})},
      {"showCommon", method(kVoid)},
      {"onCommon", method(kVoid)},
      {"onMore", method(kVoid)},
      {"getLanguage", method(kString, "2")},
      {"onYinSiZhengCe", method(kVoid)},
      {"onYinSiZhengCeErTong", method(kVoid)},
      {"onZhen", method(kVoid)},
      {"onExit", method(kVoid)},
      {"showInterstitial", method(kVoid, std::nullopt, {{"onInterstitialCloseComplete", 2.0}})},
      {"showSplash", method(kVoid, std::nullopt, {{"onSplashClose", 2.0}})},
      {"onApp", method(kVoidString)},
      {"onAllInit", method(kVoid, std::nullopt, {{"onRewardVideoSuccess", 1.0}})},
      {"onZunaExitDialog", method(kVoid)},
      {"onZunaLogin", method(kVoid, std::nullopt, {{"onZunaLoginEnd", 1.0}})},
      {"showAuthority", method(kVoid)},
      {"ShowZfcmJiSuan", method(kVoid)},
      {"ChangeLanguage_cn", method(kVoid)},
      {"ChangeLanguage_en", method(kVoid)},
  };
  // The phone has the game itself and a browser installed.
  c.appList = "org.kelvatrope.sushi,com.android.chrome";
  return c;
}

namespace {

// Replaces the tap list. The returns use the comma operator: the message is assigned first, then
// false is returned. On failure c.taps holds the entries read before the bad one, so the caller
// should not go on with that config.
bool mergeTaps(const rapidjson::Value& v, SimulatedConfig& c, std::string& error) {
  if (!v.IsArray()) return error = "'taps' must be an array", false;
  c.taps.clear();
  for (const auto& t : v.GetArray()) {
    // Each accepted entry adds one tap, so the size so far is also the index of the entry being
    // read: the third one is reported as taps[2].
    const std::string at = "taps[" + std::to_string(c.taps.size()) + "]";
    if (!t.IsObject()) return error = at + " must be an object", false;
    ScriptedTap tap;
    // Notes that "at" was given. The value can't tell, since 0 is both the default and a valid
    // time.
    bool timed = false;
    for (auto f = t.MemberBegin(); f != t.MemberEnd(); ++f) {
      const std::string k = f->name.GetString();
      const rapidjson::Value& fv = f->value;
      if (k == "node" && fv.IsString() && fv.GetStringLength() > 0) {
        tap.node = fv.GetString();
      } else if (k == "when" && fv.IsString() && std::string(fv.GetString()) == "shown") {
        tap.whenShown = true;
      } else if (k == "at" && fv.IsNumber() && fv.GetDouble() >= 0) {
        tap.at = fv.GetDouble();
        timed = true;
      } else if (k == "after" && fv.IsNumber() && fv.GetDouble() >= 0) {
        tap.after = fv.GetDouble();
      } else {
        // A known key with a value of the wrong type, or a negative time, lands here too, because
        // the tests above join the name with the type and range.
        return error = at + ": bad or unknown key '" + k + "'", false;
      }
    }
    if (tap.node.empty()) return error = at + " needs a \"node\"", false;
    // Equal flags mean that both ways of timing were given, or neither. With "at": 9 alone,
    // whenShown is false and timed is true, so the entry passes.
    if (tap.whenShown == timed) return error = at + " needs either \"when\": \"shown\" or \"at\"", false;
    c.taps.push_back(tap);
  }
  return true;
}

// Replaces the list of views in the same way as mergeTaps(), with the same partial result on
// failure.
bool mergeOpens(const rapidjson::Value& v, SimulatedConfig& c, std::string& error) {
  if (!v.IsArray()) return error = "'open' must be an array", false;
  c.opens.clear();
  for (const auto& o : v.GetArray()) {
    const std::string at = "open[" + std::to_string(c.opens.size()) + "]";
    // The order matters: HasMember needs an object, and operator[] needs a member that exists.
    // Once both keys are known to be there, a member count other than 2 means an extra or repeated
    // key.
    if (!o.IsObject() || !o.HasMember("view") || !o["view"].IsString() || !o.HasMember("at") || !o["at"].IsNumber() ||
        o["at"].GetDouble() < 0 || o.MemberCount() != 2)
      return error = at + " must be {\"view\": name, \"at\": seconds}", false;
    c.opens.push_back({o["view"].GetString(), o["at"].GetDouble()});
  }
  return true;
}

}  // namespace

// Applies the keys in document order, straight into c. What the JSON doesn't name keeps its value,
// but after a false return the keys before the bad one have already been merged.
bool mergeConfig(const std::string& json, SimulatedConfig& c, std::string& error) {
  rapidjson::Document doc;
  std::string why;
  if (!kvt::parseJson(doc, json, kvt::kJsonMaxDepth, &why)) return error = "bad JSON: " + why, false;
  if (!doc.IsObject()) return error = "the config is not an object", false;
  for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
    const std::string key = m->name.GetString();
    const rapidjson::Value& v = m->value;
    if (key == "settings") {
      if (!v.IsObject()) return error = "'settings' must be an object", false;
      for (auto s = v.MemberBegin(); s != v.MemberEnd(); ++s) {
        // The JSON type decides which map the setting goes into: true goes to boolSettings, 1 to
        // intSettings. A fraction such as 1.5, or a number too big for an int, is refused.
        if (s->value.IsBool()) c.boolSettings[s->name.GetString()] = s->value.GetBool();
        else if (s->value.IsInt()) c.intSettings[s->name.GetString()] = s->value.GetInt();
        else return error = std::string("setting '") + s->name.GetString() + "' must be a bool or an int", false;
      }
    } else if (key == "appList") {
      // An empty string still counts as a list, so afterStart() hands it over; null is refused.
      if (!v.IsString()) return error = "'appList' must be a string", false;
      c.appList = v.GetString();
    } else if (key == "promoHost") {
      if (!v.IsString()) return error = "'promoHost' must be a string", false;
      c.promoHost = v.GetString();
    } else if (key == "appListDelay") {
      if (!v.IsNumber() || v.GetDouble() < 0) return error = "'appListDelay' must be a number >= 0", false;
      c.appListDelay = v.GetDouble();
    } else if (key == "video") {
      // The rewarded video's answer: closed after "delay" seconds, watched to
      // its end or not; the next video loads a second after the close.
      if (!v.IsObject()) return error = "'video' must be an object", false;
      // These are the starting values for each "video" object, whatever the table held before.
      // With "delay": 5 alone, the close comes at 5 seconds as watched, and the next video at 6.
      double delay = 3.0;
      bool watched = true;
      for (auto f = v.MemberBegin(); f != v.MemberEnd(); ++f) {
        const std::string fk = f->name.GetString();
        if (fk == "delay" && f->value.IsNumber() && f->value.GetDouble() >= 0) delay = f->value.GetDouble();
        else if (fk == "watched" && f->value.IsBool()) watched = f->value.GetBool();
        else return error = "'video' takes \"delay\" (seconds >= 0) and \"watched\" (bool), not '" + fk + "'", false;
      }
      // Replaces the whole entry, even one that "java" has just set. If a config has both keys,
      // the later one in the document has the last word on showRewardVideo.
      c.java["showRewardVideo"] = method(kVoid, std::nullopt,
                                         {{watched ? "onRewardVideoCloseComplete" : "onRewardVideoClose", delay},
                                          {"onRewardVideoSuccess", delay + 1.0}});
    } else if (key == "taps") {
      if (!mergeTaps(v, c, error)) return false;
    } else if (key == "open") {
      if (!mergeOpens(v, c, error)) return false;
    } else if (key == "java") {
      if (!v.IsObject()) return error = "'java' must be an object", false;
      for (auto j = v.MemberBegin(); j != v.MemberEnd(); ++j) {
        const std::string name = j->name.GetString();
        if (j->value.IsNull()) {
          // The name stays in the table without a method, and install() passes over it.
          c.java[name] = std::nullopt;
          continue;
        }
        if (!j->value.IsObject()) return error = "java method '" + name + "' must be an object or null", false;
        auto known = c.java.find(name);
        // Starts from the method already in the table, so the keys left out keep their values:
        // changing showBanner's callbacks leaves its signature alone. A new name, or one set to
        // null earlier, starts as a void method without callbacks.
        JavaMethod jm = known != c.java.end() && known->second ? *known->second : method(kVoid);
        for (auto f = j->value.MemberBegin(); f != j->value.MemberEnd(); ++f) {
          const std::string fk = f->name.GetString();
          if (fk == "answer") {
            if (f->value.IsNull()) jm.answer = std::nullopt;
            else if (f->value.IsString()) jm.answer = std::string(f->value.GetString());
            else return error = "'" + name + ".answer' must be a string or null", false;
            // Giving an answer, even null, turns the method into one that returns a string. A
            // "signature" later in the same object overrides this, so the order of the two keys
            // counts.
            jm.signature = kString;
          } else if (fk == "signature") {
            if (!f->value.IsString()) return error = "'" + name + ".signature' must be a string", false;
            jm.signature = f->value.GetString();
          } else if (fk == "callbacks") {
            if (!f->value.IsArray()) return error = "'" + name + ".callbacks' must be an array", false;
            // The new list replaces the old one, so an empty array silences the method.
            jm.callbacks.clear();
            for (const auto& cb : f->value.GetArray()) {
              if (!cb.IsArray() || cb.Size() != 2 || !cb[0].IsString() || !cb[1].IsNumber() || cb[1].GetDouble() < 0)
                return error = "'" + name + ".callbacks' entries are [name, seconds]", false;
              jm.callbacks.emplace_back(cb[0].GetString(), cb[1].GetDouble());
            }
          } else {
            return error = "java method '" + name + "' has unknown key '" + fk + "'", false;
          }
        }
        c.java[name] = jm;
      }
    } else if (key == "kit") {
      if (!v.IsArray()) return error = "'kit' must be an array of stage names", false;
      c.kitStages.clear();
      for (const auto& s : v.GetArray()) {
        if (!s.IsString()) return error = "'kit' must be an array of stage names", false;
        c.kitStages.emplace_back(s.GetString());
      }
    } else {
      // A misspelt key ends the merge with a message instead of being passed over.
      return error = "unknown key '" + key + "'", false;
    }
  }
  return true;
}

// The bridge is shared because install() also hands it to JavaBridge. The handlers put on it hold
// a plain pointer to this object, which must therefore outlive the game's last Java call.
SimulatedJava::SimulatedJava(SimulatedConfig config)
    : _config(std::move(config)), _callbacks(gameCallbacks()), _bridge(std::make_shared<kvt::InProcessJava>()) {}

void SimulatedJava::install() {
  for (const auto& entry : _config.java) {
    if (!entry.second) continue;
    // Copies, not the loop's bindings: the handlers outlive the loop.
    const std::string name = entry.first;
    const JavaMethod jm = *entry.second;
    if (jm.signature == kString) {
      // fire() just queues the callbacks, so the game gets its answer first. An answer of nullopt
      // stands for Java's null.
      _bridge->registerString(kHelperClass, name, jm.signature, [this, name = name, jm]() {
        fire(name, jm);
        return jm.answer;
      });
    } else if (jm.signature == kVoidString) {
      // The text the game passes is dropped; the call itself is what sets off the callbacks.
      _bridge->registerVoidString(kHelperClass, name, jm.signature, [this, name = name, jm](const std::string&) { fire(name, jm); });
    } else {
      _bridge->registerVoid(kHelperClass, name, jm.signature, [this, name = name, jm]() { fire(name, jm); });
    }
  }
  // The bridge becomes current with the whole table on it. Methods can still be registered later
  // through bridge().
  kvt::JavaBridge::setCurrent(_bridge);
}

// Queues the callbacks of one call. A name that isn't in the callback table is logged and passed
// over, and the rest are still queued.
void SimulatedJava::fire(const std::string& method, const JavaMethod& m) {
  for (const auto& [callback, delay] : m.callbacks) {
    auto it = _callbacks.find(callback);
    if (it == _callbacks.end()) {
      kvt::log("host: %s would call back %s, which the game does not offer yet", method.c_str(), callback.c_str());
      continue;
    }
    // The function and the name are copied because the queued lambda runs after this call has
    // returned.
    auto fn = it->second;
    const std::string name = callback;
    // The serial number gives callbacks queued one after another different keys (cb0, cb1 and so
    // on), even when the game calls the same method twice before the first delay has passed.
    kvt::Director::getInstance()->getScheduler()->schedule(
        [fn, name](float) {
          std::printf("java -> %s\n", name.c_str());
          // Every table entry takes a string; those from the plain list in gameCallbacks() ignore
          // it.
          fn("");
        },
        this, 0, 0, static_cast<float>(delay), false, "cb" + std::to_string(_serial++));
  }
}

// Does nothing when no list is configured. The hand-over waits for appListDelay on the scheduler,
// under one fixed key, so this is meant to be called once per run.
void SimulatedJava::afterStart() {
  if (!_config.appList) return;
  auto it = _callbacks.find("setAppList");
  if (it == _callbacks.end()) {
    kvt::log("host: the game does not take an app list yet");
    return;
  }
  auto fn = it->second;
  const std::string list = *_config.appList;
  kvt::Director::getInstance()->getScheduler()->schedule(
      [fn, list](float) {
        std::printf("java -> setAppList(\"%s\")\n", list.c_str());
        fn(list);
      },
      this, 0, 0, static_cast<float>(_config.appListDelay), false, "applist");
}

}  // namespace host
