/*
 * Calls static Java methods through JNI from whatever native thread asks. A call checks its
 * signature, gets the thread's JNIEnv from env() (attaching the thread if needed), resolves class
 * and method in lookup(), makes the call, then clears any Java exception and releases its
 * references. Classes are cached as global references under a mutex; method IDs are looked up
 * again for each call. Strings cross as UTF-16 and are converted here, because JNI's own UTF
 * functions use a modified UTF-8.
 */
#include "kvt/java/JniJava.h"

#include "kvt/base/Log.h"

namespace kvt {
namespace {

// Detaches, at thread exit, a thread that JniJava attached. Threads that were
// attached already (the Java main thread, the VM's creator) are left alone.
struct ThreadAttachment {
  // Stays null on a thread that env() did not attach, which makes the destructor do nothing there.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment tAttachment;

constexpr char16_t kReplacement = 0xFFFD;

// Expects a code point that is no surrogate and at most U+10FFFF. For example U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Strict UTF-8 (no overlongs, no encoded surrogates, nothing past U+10FFFF).
// Each maximal ill-formed subsequence becomes one U+FFFD.
std::u16string decodeUtf8(std::string_view s, bool& replaced) {
  std::u16string out;
  // Enough for every input: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(s.size());
  replaced = false;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes C0, C1 and F5 to FF, and stray continuation bytes, match no branch and leave len
    // at 0, which marks them as ill-formed.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
      // The narrowed second byte keeps out overlong forms after E0 and F0, surrogates after ED,
      // and values past U+10FFFF after F4: F4 90 80 80 would be 0x110000.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    size_t k = 1;
    if (len) {
      for (; k < len && i + k < s.size(); ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        const bool ok = k == 1 ? (d >= lo && d <= hi) : (d & 0xC0) == 0x80;
        if (!ok) break;
        cp = (cp << 6) | (d & 0x3F);
      }
    }
    // k counts the lead byte plus the continuation bytes accepted, so the offending byte is not
    // consumed but read again as a new start. E2 82 41 gives one U+FFFD for the first two bytes,
    // then 'A'.
    if (!len || k < len) {
      out += kReplacement;
      replaced = true;
      i += k;
      continue;
    }
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::u16string JniJava::utf8ToUtf16(std::string_view utf8) {
  bool replaced = false;
  return decodeUtf8(utf8, replaced);
}

std::string JniJava::utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // The bounds test comes before s[i + 1] is read. A high surrogate at the end, or one without a
    // low surrogate after it, falls through to the next branch and becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

jstring JniJava::newString(JNIEnv* env, std::string_view utf8) {
  bool replaced = false;
  const std::u16string u = decodeUtf8(utf8, replaced);
  if (replaced) log("java: a string for Java is not valid UTF-8; bad bytes were replaced");
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // The length is passed explicitly, so embedded zero characters survive. The result is a local
  // reference the caller must delete, or null with an exception pending if the VM is out of
  // memory.
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JniJava::toUtf8(JNIEnv* env, jstring s) {
  // Null and an empty Java string both come back empty; a caller that must tell them apart has to
  // test the reference first, as callStaticString() does.
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string u(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  return utf16ToUtf8(u);
}

JniJava::JniJava(JavaVM* vm, jint version) : _vm(vm), _version(version) {}

JniJava::~JniJava() {
  // With nothing cached there is nothing to release, so the thread is not attached to the VM just
  // for this.
  if (_classes.empty()) return;
  JNIEnv* e = env();
  if (!e) return;
  for (auto& [name, cls] : _classes) e->DeleteGlobalRef(cls);
}

// A JNIEnv belongs to one thread, so it is fetched for each call and must not be stored or passed
// to another thread. Returns null, after logging unless there is no VM at all, when the thread
// cannot get one.
JNIEnv* JniJava::env() {
  if (!_vm) return nullptr;
  JNIEnv* e = nullptr;
  jint rc = _vm->GetEnv(reinterpret_cast<void**>(&e), _version);
  if (rc == JNI_OK) return e;
  if (rc != JNI_EDETACHED) {
    log("java: no JNI environment (GetEnv returned %d)", static_cast<int>(rc));
    return nullptr;
  }
#ifdef __ANDROID__
  rc = _vm->AttachCurrentThread(&e, nullptr);
#else
  rc = _vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
#endif
  if (rc != JNI_OK || !e) {
    log("java: could not attach this thread to the VM (%d)", static_cast<int>(rc));
    return nullptr;
  }
  // Reached only when this call did the attaching, so the thread's exit undoes exactly that.
  tAttachment.vm = _vm;
  return e;
}

JniJava::ClassRef JniJava::findClass(JNIEnv* e, const std::string& slashed) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _classes.find(slashed);
    if (it != _classes.end()) return {it->second, false};
  }
  // Runs without the lock, since class loading can execute Java code that may call back into this
  // object. The price is that two threads can load the same class at once, which the emplace below
  // settles.
  jclass local = e->FindClass(slashed.c_str());
  if (e->ExceptionCheck() || !local) {
    // Most JNI functions must not be called while an exception is pending. The failure is not
    // cached, so the next call tries again.
    e->ExceptionClear();
    if (local) e->DeleteLocalRef(local);
    return {};
  }
  auto global = static_cast<jclass>(e->NewGlobalRef(local));
  if (!global) return {local, true};  // out of memory: use it once, uncached
  e->DeleteLocalRef(local);
  std::lock_guard<std::mutex> lock(_mutex);
  auto [it, inserted] = _classes.emplace(slashed, global);
  if (!inserted) e->DeleteGlobalRef(global);  // another thread was faster
  // Usable after the lock is released: cached references are deleted only in the destructor.
  return {it->second, false};
}

// Releases only an uncached local reference; the cached global one must stay. On a natively
// attached thread, local references would otherwise pile up until it detaches.
void JniJava::dropClass(JNIEnv* e, ClassRef ref) {
  if (ref.local && ref.cls) e->DeleteLocalRef(ref.cls);
}

// On success `ref` holds the class and the caller must pass it to dropClass() after the call. On
// failure it is already released and emptied, so another dropClass() does nothing.
jmethodID JniJava::lookup(JNIEnv* e, const std::string& cls, const std::string& method, const std::string& sig,
                          ClassRef& ref) {
  ref = findClass(e, slashedClassName(cls));
  if (!ref.cls) return nullptr;
  // Also fails, with a pending error, when the class's static initialiser throws.
  jmethodID m = e->GetStaticMethodID(ref.cls, method.c_str(), sig.c_str());
  if (e->ExceptionCheck() || !m) {
    e->ExceptionClear();
    dropClass(e, ref);
    ref = {};
    return nullptr;
  }
  return m;
}

void JniJava::clearThrown(JNIEnv* e, const std::string& cls, const std::string& method, const std::string& sig) {
  if (!e->ExceptionCheck()) return;
  jthrowable thrown = e->ExceptionOccurred();
  // Must come before the calls below, which are not allowed with an exception pending; `thrown`
  // keeps the object reachable.
  e->ExceptionClear();
  std::string text = "unknown exception";
  if (thrown) {
    jclass tc = e->GetObjectClass(thrown);
    jmethodID toString = tc ? e->GetMethodID(tc, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
      auto s = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
      if (!e->ExceptionCheck() && s) text = toUtf8(e, s);
      if (s) e->DeleteLocalRef(s);
    }
    // toString() can throw as well, and its lookup can fail; the text then stays "unknown
    // exception" and the second error is dropped here.
    e->ExceptionClear();
    if (tc) e->DeleteLocalRef(tc);
    e->DeleteLocalRef(thrown);
  }
  log("java: %s.%s%s threw %s", cls.c_str(), method.c_str(), sig.c_str(), text.c_str());
}

namespace {
// Returns true when the call must not go ahead. JNI does not check arguments against the
// signature: calling an "(I)V" method without an argument would be undefined behaviour.
bool refuseMisfit(JavaCallKind kind, const char* call, const std::string& cls, const std::string& method,
                  const std::string& sig) {
  if (JavaBridge::signatureFits(kind, sig)) return false;
  log("java: %s cannot carry %s.%s%s (needs %s)", call, cls.c_str(), method.c_str(), sig.c_str(),
      JavaBridge::signatureOf(kind));
  return true;
}
}  // namespace

// True means the method was found and invoked, even if it threw; the exception is logged and not
// passed on.
bool JniJava::callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) {
  if (refuseMisfit(JavaCallKind::Void, "callStaticVoid", cls, method, sig)) return false;
  JNIEnv* e = env();
  if (!e) return false;
  ClassRef ref;
  jmethodID m = lookup(e, cls, method, sig, ref);
  if (!m) return false;
  e->CallStaticVoidMethod(ref.cls, m);
  clearThrown(e, cls, method, sig);
  dropClass(e, ref);
  return true;
}

bool JniJava::callStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                                   const std::string& arg) {
  if (refuseMisfit(JavaCallKind::VoidString, "callStaticVoidString", cls, method, sig)) return false;
  JNIEnv* e = env();
  if (!e) return false;
  ClassRef ref;
  jmethodID m = lookup(e, cls, method, sig, ref);
  if (!m) return false;
  jstring js = newString(e, arg);
  if (js) {
    e->CallStaticVoidMethod(ref.cls, m, js);
    e->DeleteLocalRef(js);
  }
  // Either the method threw, or NewString failed (out of memory).
  clearThrown(e, cls, method, sig);
  dropClass(e, ref);
  return true;
}

JavaStringResult JniJava::callStaticString(const std::string& cls, const std::string& method,
                                           const std::string& sig) {
  JavaStringResult r;
  if (refuseMisfit(JavaCallKind::String, "callStaticString", cls, method, sig)) return r;
  JNIEnv* e = env();
  if (!e) return r;
  ClassRef ref;
  jmethodID m = lookup(e, cls, method, sig, ref);
  if (!m) return r;
  r.found = true;
  auto s = static_cast<jstring>(e->CallStaticObjectMethod(ref.cls, m));
  // Tested before `s` is used, because the return value means nothing while an exception is
  // pending. A method that threw still reports found = true.
  if (e->ExceptionCheck()) {
    clearThrown(e, cls, method, sig);
  } else if (s) {
    r.isNull = false;
    r.value = toUtf8(e, s);
  }
  if (s) e->DeleteLocalRef(s);
  dropClass(e, ref);
  return r;
}

// Has no signature check, so it can also find methods that none of the three call kinds could
// carry, such as "(I)V".
bool JniJava::hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) {
  JNIEnv* e = env();
  if (!e) return false;
  ClassRef ref;
  jmethodID m = lookup(e, cls, method, sig, ref);
  dropClass(e, ref);
  return m != nullptr;
}

// Fills the class cache ahead of time. On Android, FindClass on a natively attached thread uses
// the system class loader and misses the app's own classes, so load those on a thread that came
// from Java; other threads then hit the cache.
bool JniJava::preloadClass(const std::string& cls) {
  JNIEnv* e = env();
  if (!e) return false;
  ClassRef ref = findClass(e, slashedClassName(cls));
  const bool found = ref.cls != nullptr;
  dropClass(e, ref);
  return found;
}

}  // namespace kvt
