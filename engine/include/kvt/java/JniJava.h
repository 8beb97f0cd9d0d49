#pragma once
// The bridge over real JNI.
//
// It holds the JavaVM (from JNI_OnLoad, or from whoever created the VM) and
// works from any thread: a thread the VM does not know is attached on its
// first call and detached when it ends.
//
// Per call: find the class, GetStaticMethodID, call, convert. When the class
// or method is missing, the NoSuchMethodError / NoClassDefFoundError is
// cleared, so no exception is left pending, and the call reports missing (not
// logged: missing is an answer here). An exception thrown by the Java method
// is logged and cleared; the call still counts as found, and a String call
// then returns isNull. Every local reference made is deleted before the call
// returns, so any number of calls from a native loop leaves none behind.
//
// Classes: FindClass resolves through the class loader of the calling code,
// which on a thread attached from native code is the system loader. On
// Android that loader cannot see the app's classes, so a class found once is
// kept as a global reference by name and reused from every thread: call
// preloadClass() from JNI_OnLoad or the Java main thread for each class the
// game calls. A class that is not found is not remembered, so it is looked for
// again next time. Methods are looked up at every call.
//
// Strings cross as UTF-16 (NewString / GetStringRegion), converted here from
// and to standard UTF-8: no modified UTF-8, so characters outside the BMP and
// embedded NULs survive. Invalid UTF-8 bytes become U+FFFD, as do unpaired
// surrogates coming back from Java.
//
// Destroy the bridge before the VM: it drops its global references.
#include <jni.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kvt/java/JavaBridge.h"

namespace kvt {

class JniJava : public JavaBridge {
 public:
  explicit JniJava(JavaVM* vm, jint version = JNI_VERSION_1_6);
  ~JniJava() override;
  JniJava(const JniJava&) = delete;
  JniJava& operator=(const JniJava&) = delete;

  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) override;
  bool callStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                            const std::string& arg) override;
  JavaStringResult callStaticString(const std::string& cls, const std::string& method,
                                    const std::string& sig) override;
  bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override;

  // Finds the class now and keeps it for every thread. False when missing.
  bool preloadClass(const std::string& cls);

  // The calling thread's JNIEnv, attaching the thread if needed; null if the
  // VM refuses.
  JNIEnv* env();
  JavaVM* vm() const { return _vm; }

  // The conversions every string goes through. Local reference of the result
  // is the caller's to delete.
  static jstring newString(JNIEnv* env, std::string_view utf8);
  static std::string toUtf8(JNIEnv* env, jstring s);
  static std::u16string utf8ToUtf16(std::string_view utf8);
  static std::string utf16ToUtf8(std::u16string_view utf16);

 private:
  // A class reference: the cached global one, or (only when caching failed)
  // a local one the caller must delete.
  struct ClassRef {
    jclass cls = nullptr;
    bool local = false;
  };
  ClassRef findClass(JNIEnv* env, const std::string& slashed);
  void dropClass(JNIEnv* env, ClassRef ref);
  // Resolves class and static method; null method when either is missing.
  jmethodID lookup(JNIEnv* env, const std::string& cls, const std::string& method, const std::string& sig,
                   ClassRef& ref);
  // Logs and clears an exception thrown by a called method.
  void clearThrown(JNIEnv* env, const std::string& cls, const std::string& method, const std::string& sig);

  JavaVM* _vm;
  jint _version;
  std::mutex _mutex;
  std::unordered_map<std::string, jclass> _classes;  // global refs
};

}  // namespace kvt
