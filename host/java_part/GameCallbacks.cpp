#include "java_part/SimulatedJava.h"
#include "platform/NativeCallbacks.h"

namespace host {

// The game's native callbacks the Java part can make. Each entry forwards to
// the C++ entry point behind the exported JNI function of the same name.
CallbackTable gameCallbacks() {
  using fn = void (*)();
  const std::pair<const char*, fn> plain[] = {
      {"onZunaLoginEnd", NativeCallbacks::onZunaLoginEnd},
      {"onSplashClose", NativeCallbacks::onSplashClose},
      {"onBannerSuccess", NativeCallbacks::onBannerSuccess},
      {"onBannerClose", NativeCallbacks::onBannerClose},
      {"onRewardVideoSuccess", NativeCallbacks::onRewardVideoSuccess},
      {"onRewardVideoClose", NativeCallbacks::onRewardVideoClose},
      {"onRewardVideoCloseComplete", NativeCallbacks::onRewardVideoCloseComplete},
      {"onInterstitialSuccess", NativeCallbacks::onInterstitialSuccess},
      {"onInterstitialCloseComplete", NativeCallbacks::onInterstitialCloseComplete},
  };
  CallbackTable t;
  for (const auto& [name, f] : plain) t[name] = [f = f](const std::string&) { f(); };
  t["setAppList"] = [](const std::string& list) { NativeCallbacks::setAppList(list); };
  return t;
}

}  // namespace host
