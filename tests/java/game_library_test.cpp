// libkelvatrope.so shows the JVM exactly JNI_OnLoad, the engine's
// KelvatropeNative natives and the game's ten callbacks: nothing of the
// engine or the game leaks into the dynamic symbol table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm through the shell and keeps the third word of each output line. The path is in single
// quotes so that spaces in it survive the shell. Error text is merged into the same stream, and a
// pipe that can't be opened gives an empty set, which can't equal the expected one.
std::set<std::string> definedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  FILE* p = ::popen(("nm -D --defined-only '" + library + "' 2>&1").c_str(), "r");
  if (!p) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    std::string address, kind, name;
    // "0000000000001234 T JNI_OnLoad" yields JNI_OnLoad; a line with fewer than three words adds
    // nothing.
    if (in >> address >> kind >> name) names.insert(name);
  }
  EXPECT_EQ(::pclose(p), 0) << "nm failed on " << library;
  return names;
}

TEST(GameLibrary, ExportsExactlyTheJniEntryPoints) {
  // A new native method has to be listed here as well as exported, with its package, class and
  // method spelled as JNI looks them up.
  const std::set<std::string> expected = {
      "JNI_OnLoad",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativeStart",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativeFrame",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativeTouch",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativeBackKey",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativePause",
      "Java_org_kelvatrope_lib_KelvatropeNative_nativeResume",
      "Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoClose",
      "Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoCloseComplete",
      "Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoSuccess",
      "Java_org_kelvatrope_lib_ADInterstialManager_onInterstitialSuccess",
      "Java_org_kelvatrope_lib_ADInterstialManager_onInterstitialCloseComplete",
      "Java_org_kelvatrope_lib_ADBannerManager_onBannerSuccess",
      "Java_org_kelvatrope_lib_ADBannerManager_onBannerClose",
      "Java_org_kelvatrope_lib_ZuNaLoginManager_onZunaLoginEnd",
      "Java_org_kelvatrope_lib_APPListManager_setAppList",
      "Java_org_kelvatrope_lib_ADSplashActivity_onSplashClose",
  };
  // Sets are compared whole, so a missing entry point fails as surely as an extra symbol, and nm's
  // output order is irrelevant.
  EXPECT_EQ(definedDynamicSymbols(KVT_GAME_LIBRARY), expected);
}

}  // namespace
