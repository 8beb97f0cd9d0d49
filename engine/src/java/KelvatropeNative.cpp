// The engine's JNI natives: how an app's Java part starts and drives the
// library (org.kelvatrope.lib.KelvatropeNative, engine/java/). Every call must
// come on the rendering thread, which is the game's one thread.
#include <jni.h>

#include <memory>

#include "kvt/app/Engine.h"
#include "kvt/java/JavaBridge.h"
#include "kvt/java/JniJava.h"

namespace {
JavaVM* g_vm = nullptr;
}

extern "C" {

// The VM runs this while loading the library, before the app can call any of the natives below, so
// the bridge is in place by the time nativeStart runs.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  g_vm = vm;
  kvt::JavaBridge::setCurrent(std::make_shared<kvt::JniJava>(vm));
  return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativeStart(JNIEnv* env, jclass, jint width,
                                                                               jint height, jstring assetDir,
                                                                               jstring dataDir) {
  kvt::EngineConfig config;
  config.window = kvt::Size(static_cast<float>(width), static_cast<float>(height));
  // A null directory becomes an empty string. toUtf8() gives standard UTF-8, whereas JNI's
  // GetStringUTFChars would encode characters beyond U+FFFF differently and spoil such a path.
  config.assetDir = assetDir ? kvt::JniJava::toUtf8(env, assetDir) : std::string();
  config.dataDir = dataDir ? kvt::JniJava::toUtf8(env, dataDir) : std::string();
  return kvt::Engine::start(config) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativeFrame(JNIEnv*, jclass) { kvt::Engine::frame(); }

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativeTouch(JNIEnv*, jclass, jint phase, jint id,
                                                                           jfloat x, jfloat y) {
  // Phases arrive as plain ints from Java. Only 0 to 3 are cast to TouchPhase; a touch with
  // another value is dropped without a log entry.
  if (phase < 0 || phase > 3) return;
  kvt::Engine::touch(static_cast<kvt::TouchPhase>(phase), id, x, y);
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativeBackKey(JNIEnv*, jclass) { kvt::Engine::backKey(); }

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativePause(JNIEnv*, jclass) {
  kvt::Engine::enterBackground();
}

JNIEXPORT void JNICALL Java_org_kelvatrope_lib_KelvatropeNative_nativeResume(JNIEnv*, jclass) {
  kvt::Engine::enterForeground();
}

}  // extern "C"
