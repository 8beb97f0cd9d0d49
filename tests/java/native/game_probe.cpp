// Test-only natives of the game library's twin (libkelvatrope_probe.so, the
// same library plus these): store the consent before the start, go to a level,
// start a rewarded video as its button would, and read back what Java cannot
// see.
#include <jni.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "kvt/audio/AudioEngine.h"
#include "kvt/io/Settings.h"
#include "kvt/java/JniJava.h"
#include "level/GuanKaManager.h"
#include "platform/RewardVideoManager.h"
#include "platform/SDKManager.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"

namespace {
// Gives the run-time type of the node, not its declared one, since typeid is applied to the
// dereferenced pointer. The demangled text is allocated with malloc and must be freed; freeing
// null after a failed demangling does nothing, and the mangled name is returned then.
std::string className(const kvt::Node* n) {
  if (!n) return "none";
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : typeid(*n).name();
  std::free(d);
  return s;
}

// The cast drops the fraction, so 12.9 reads as "12". The node must not be null.
std::string y(const kvt::Node* n) { return std::to_string(static_cast<int>(n->getPositionY())); }
}  // namespace

extern "C" {

// Opens the store in the given folder, writes the one key and closes it again, so the start that
// follows opens the store itself and finds the key there.
JNIEXPORT void JNICALL Java_org_kelvatrope_probe_GameSmoke_storeConsent(JNIEnv* env, jclass, jstring dataDir) {
  kvt::Settings& s = kvt::Settings::getInstance();
  s.open(kvt::JniJava::toUtf8(env, dataDir) + "/" + kvt::Settings::kDefaultFileName);
  s.setBoolForKey("yinsi_agree", true);
  s.close();
}

// The level is chosen before the scene change, so that the choice is already in place when the
// level scene is set up.
JNIEXPORT void JNICALL Java_org_kelvatrope_probe_GameSmoke_enterLevel(JNIEnv*, jclass, jint level) {
  GuanKaManager::getInstance()->setXuanZeGuanKa(level);
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
}

// A rewarded-video button: the spinner, then the video (the music goes quiet).
JNIEXPORT void JNICALL Java_org_kelvatrope_probe_GameSmoke_showVideo(JNIEnv*, jclass) {
  // The name has to match the one probeState looks up: its "spinner" field is 1 for as long as
  // UiLayer has a child called "video_loading".
  kvt::Node* spinner = kvt::Node::create();
  spinner->setName("video_loading");
  UiLayer::getInstance()->addChild(spinner);
  SDKManager::getInstance()->showRewardVideo();
}

// Builds a single line of space-separated key=value pairs for the Java side to check. App names
// are joined with "|", so two apps a and b read "apps=a|b", and an empty list leaves "apps=" with
// nothing after it. The music volume is given as a whole percentage: 0.5 becomes 50.
JNIEXPORT jstring JNICALL Java_org_kelvatrope_probe_GameSmoke_probeState(JNIEnv* env, jclass) {
  std::string apps;
  for (const std::string& a : DataManager::getInstance()->getAppList()) apps += (apps.empty() ? "" : "|") + a;
  const std::string s = "scene=" + std::to_string(ScreenManager::getInstance()->currentScene) +
                        " screen=" + className(MainLayer::getInstance()->getUINode()) +
                        " main=" + y(MainLayer::getInstance()) + " ui=" + y(UiLayer::getInstance()) +
                        " xinshou=" + y(XinShouLayer::getInstance()) + " effect=" + y(EffectLayer::getInstance()) +
                        " apps=" + apps +
                        " video=" + std::to_string(RewardVideoManager::getInstance()->getRewardVideoSuccess()) +
                        " interstitial=" + std::to_string(DataManager::getInstance()->getInterstitialSuccess()) +
                        " bannerClosed=" + std::to_string(DataManager::getInstance()->getBannerClose()) +
                        " music=" +
                        std::to_string(static_cast<int>(kvt::AudioEngine::getInstance().getBackgroundMusicVolume() * 100)) +
                        " spinner=" + std::to_string(UiLayer::getInstance()->getChildByName("video_loading") != nullptr);
  return kvt::JniJava::newString(env, s);
}

}  // extern "C"
