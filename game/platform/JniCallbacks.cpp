// The ten native methods of the app's Java classes in org.kelvatrope.lib,
// exported under their JNI names. Each forwards to its entry point in
// NativeCallbacks.h; Java must call them on the rendering thread.
#include <jni.h>

#include <string>

#include "kvt/java/JniJava.h"
#include "platform/NativeCallbacks.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoClose(JNIEnv*, jobject) {
  NativeCallbacks::onRewardVideoClose();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoCloseComplete(JNIEnv*, jobject) {
  NativeCallbacks::onRewardVideoCloseComplete();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*, jobject) {
  NativeCallbacks::onRewardVideoSuccess();
}

// The class is spelled so on the Java side.
JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADInterstialManager_onInterstitialSuccess(JNIEnv*, jobject) {
  NativeCallbacks::onInterstitialSuccess();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADInterstialManager_onInterstitialCloseComplete(JNIEnv*, jobject) {
  NativeCallbacks::onInterstitialCloseComplete();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADBannerManager_onBannerSuccess(JNIEnv*, jobject) {
  NativeCallbacks::onBannerSuccess();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADBannerManager_onBannerClose(JNIEnv*, jobject) {
  NativeCallbacks::onBannerClose();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ZuNaLoginManager_onZunaLoginEnd(JNIEnv*, jobject) {
  NativeCallbacks::onZunaLoginEnd();
}

// A null list reads as an empty one.
JNIEXPORT void JNICALL Java_org_kelvatrope_lib_APPListManager_setAppList(JNIEnv* env, jobject, jstring list) {
  NativeCallbacks::setAppList(kvt::JniJava::toUtf8(env, list));
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_ADSplashActivity_onSplashClose(JNIEnv*, jobject) {
  NativeCallbacks::onSplashClose();
}

}  // extern "C"
