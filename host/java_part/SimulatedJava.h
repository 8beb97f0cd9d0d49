#pragma once
// The simulated Java part: what the app's Java side would answer to each of
// the game's static calls, and which of its callbacks it would make, after
// how long (on the simulated clock).
//
// Config (JSON, every key optional):
//   { "settings": { "yinsi_agree": true, "language": 2 },      stored before start
//     "appList": "com.a,com.b", "appListDelay": 0.5,           the installed packages
//     "promoHost": "http://host:port",                         the publisher's web service
//     "java": { "<method>": { "answer": "50",                  what a String method returns
//                             "callbacks": [["onZunaLoginEnd", 1.0]] },  callbacks it makes, after
//                                                                        how many seconds
//               "<method>": null },                            the method is missing
//     "video": { "delay": 3.0, "watched": true },                a rewarded video closes after delay
//                                                               seconds, watched to its end or not
//     "taps": [ { "node": "screen/*/di/agree", "when": "shown", "after": 1 },
//               { "node": "screen/kaichang/start", "at": 9.0 } ],
//     "kit": ["tuse", "shua", "chi", "tool", "zhuangban"],     creative-play kit stages to show
//                                                              for pictures (host/KitStage.h)
//     "open": [ { "view": "map", "at": 9.0 } ] }                 views no screen opens (host/ViewOpener.h)
// Entries are merged over the defaults (defaultConfig()); "taps" replaces the
// default list, which is empty.
//
// Taps are the player's, scripted: each is a tap (down and up in one frame)
// at the centre of a node, made in list order, each once the one before it
// is done. "node" is a path of child names; its first part picks the root:
// "screen" (MainLayer's current screen), "popup" (UiLayer), "effect"
// (EffectLayer) or "scene" (the running scene); "*" stands for any one child,
// the newest (topmost) tried first; "name#tag" is the first child with that
// name and tag (for children that share a name). A tap is made:
//   "when": "shown"  once the node exists, it and its ancestors are visible,
//                    no loading curtain is up, and it has stayed so for
//                    "after" seconds (default 1: past a popup's scale-in
//                    and the screen's own picture);
//   "at": seconds    at that simulated time from the start (or at once, if
//                    the tap before it took longer), if the node is there;
//                    if it is not, the tap is skipped with a line.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kvt/java/InProcessJava.h"

namespace host {

struct JavaMethod {
  std::string signature;               // "()V", "()Ljava/lang/String;", "(Ljava/lang/String;)V"
  std::optional<std::string> answer;   // String methods: the text (nullopt: Java null)
  // The callbacks it makes, each with its delay in seconds.
  std::vector<std::pair<std::string, double>> callbacks;
};

struct ScriptedTap {
  std::string node;
  bool whenShown = false;  // else at `at`
  double at = 0;
  double after = 1.0;
};

struct OpenedView {
  std::string view;
  double at = 0;
};

struct SimulatedConfig {
  std::map<std::string, std::optional<JavaMethod>> java;  // nullopt: missing
  std::map<std::string, bool> boolSettings;
  std::map<std::string, int> intSettings;
  std::optional<std::string> appList;
  double appListDelay = 0.5;
  std::vector<ScriptedTap> taps;
  // The publisher's web service; unset: the host's local one (or the game's
  // default when that is off).
  std::optional<std::string> promoHost;
  std::vector<std::string> kitStages;
  std::vector<OpenedView> opens;
};

// The Java helper class every game call goes to.
extern const char* const kHelperClass;

SimulatedConfig defaultConfig();
// Merges a JSON config over `base`; false (with a message) when it is malformed.
bool mergeConfig(const std::string& json, SimulatedConfig& base, std::string& error);

// The game's entry points the Java part may call back, by name. A callback
// taking a string gets the app list.
using CallbackTable = std::map<std::string, std::function<void(const std::string&)>>;
CallbackTable gameCallbacks();

class SimulatedJava {
 public:
  explicit SimulatedJava(SimulatedConfig config);
  // Registers every present method on a fresh in-process bridge and makes it
  // the current one.
  void install();
  // After the engine started: queues the app-list hand-over if configured.
  void afterStart();
  std::shared_ptr<kvt::InProcessJava> bridge() const { return _bridge; }
  const SimulatedConfig& config() const { return _config; }

 private:
  void fire(const std::string& method, const JavaMethod& m);

  SimulatedConfig _config;
  CallbackTable _callbacks;
  std::shared_ptr<kvt::InProcessJava> _bridge;
  unsigned _serial = 0;
};

}  // namespace host
