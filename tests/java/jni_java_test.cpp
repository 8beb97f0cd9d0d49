// JniJava against a real JVM started in this process. A process can create
// only one VM, and ctest runs every test in a process of its own.
#include <gtest/gtest.h>
#include <jni.h>
#include <jvmti.h>

#include <string>
#include <thread>

#include "kvt/base/Log.h"
#include "kvt/java/JniJava.h"

using namespace kvt;

namespace {

const std::string kProbe = "org/kelvatrope/probe/Probe";
const std::string kV = "()V";
const std::string kVS = "(Ljava/lang/String;)V";
const std::string kS = "()Ljava/lang/String;";

// The static's initialiser runs once, on the first call, and that thread becomes the one attached
// to the VM. A failed creation is remembered as null and not tried again.
JavaVM* sharedVm() {
  static JavaVM* vm = [] {
    // The option below points into this string's own buffer, so it has to stay alive and unchanged
    // until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + KVT_JAVA_TEST_CLASSES;
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");  // turns JNI misuse into warnings or aborts
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the VM doesn't know makes creation fail, rather than being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return created;
  }();
  return vm;
}

// Each test gets a new bridge, but the VM and the static state of its Java classes outlive the
// fixture. That is why set-up calls the probe's reset before the test body runs.
class JniJavaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = sharedVm();
    ASSERT_NE(vm_, nullptr) << "JNI_CreateJavaVM failed";
    bridge_ = std::make_unique<JniJava>(vm_);
    env_ = bridge_->env();
    ASSERT_NE(env_, nullptr);
    ASSERT_TRUE(bridge_->callStaticVoid(kProbe, "reset", kV));
  }
  void TearDown() override { bridge_.reset(); }

  // JNI local references held by every thread, counted by the VM itself:
  // the roots a heap walk reports as JNI locals.
  int liveLocalRefs() {
    jvmtiEnv* jvmti = nullptr;
    EXPECT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
    if (!jvmti) return -1;
    jvmtiCapabilities caps{};
    // FollowReferences requires this capability; without it the call returns an error and nothing
    // is counted.
    caps.can_tag_objects = 1;
    EXPECT_EQ(jvmti->AddCapabilities(&caps), JVMTI_ERROR_NONE);
    jvmtiHeapCallbacks callbacks{};
    // The lambda captures nothing, so that it converts to the plain function pointer JVMTI wants.
    // The counter travels through the user pointer instead.
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong,
                                           jlong, jlong*, jlong*, jint, void* user) -> jint {
      if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(user);
      return 0;  // roots only; do not walk on into the heap
    };
    int count = 0;
    // With no starting object the walk begins at the heap roots, which is where JNI locals of all
    // threads are reported.
    EXPECT_EQ(jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE);
    jvmti->DisposeEnvironment();
    return count;
  }

  // GetAllThreads hands back an array that JVMTI allocated and one local reference per thread.
  // Both are released here, so a call leaves nothing behind that liveLocalRefs would count.
  int liveThreads() {
    jvmtiEnv* jvmti = nullptr;
    EXPECT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
    if (!jvmti) return -1;
    jint n = 0;
    jthread* threads = nullptr;
    EXPECT_EQ(jvmti->GetAllThreads(&n, &threads), JVMTI_ERROR_NONE);
    for (jint i = 0; i < n; ++i) env_->DeleteLocalRef(threads[i]);
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(threads));
    jvmti->DisposeEnvironment();
    return n;
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  std::unique_ptr<JniJava> bridge_;
};

TEST_F(JniJavaTest, NonAsciiTextSurvivesBothWays) {
  // The characters beyond U+FFFF matter most: U+1F363 is four bytes in UTF-8 but a surrogate pair
  // in a Java string, and JNI's own modified UTF-8 would spell it as six bytes. The explicit
  // length 3 keeps the NUL inside the C++ string.
  const struct {
    std::string text;
    const char* codePoints;
  } cases[] = {
      {"寿司 – ü 🍣", "U+5BFF U+53F8 U+20 U+2013 U+20 U+FC U+20 U+1F363"},
      {std::string("a\0b", 3), "U+61 U+0 U+62"},  // a NUL is no terminator
      {"𝄞😀", "U+1D11E U+1F600"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePoints);
    ASSERT_TRUE(bridge_->callStaticVoidString(kProbe, "store", kVS, c.text));
    // Java's own view of the text is checked before the round trip, because two conversions wrong
    // in opposite ways would cancel out and still return the original text.
    EXPECT_EQ(bridge_->callStaticString(kProbe, "storedCodePoints", kS).value, c.codePoints);
    const JavaStringResult back = bridge_->callStaticString(kProbe, "load", kS);
    EXPECT_TRUE(back.found);
    EXPECT_FALSE(back.isNull);
    EXPECT_EQ(back.value, c.text);
  }
  // Here the class name is written with dots instead of slashes and has to be found all the same.
  EXPECT_EQ(bridge_->callStaticString("org.kelvatrope.probe.Probe", "fixed", kS).value, "寿司 – ü 🍣");
}

TEST_F(JniJavaTest, MissingClassesAndMethodsLeaveNoPendingException) {
  const struct {
    const char* what;
    std::string cls, method, sig;
  } cases[] = {
      {"wrong name", kProbe, "stor", kVS},
      {"wrong signature", kProbe, "store", "(I)V"},
      {"not static", kProbe, "instanceText", kS},
      {"missing class", "org/kelvatrope/probe/Nope", "ping", kV},
      {"empty class", "", "ping", kV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed JNI class or method lookup raises a Java exception. Left pending, it would make
    // most later JNI calls on this thread illegal, so each miss is followed by a check.
    EXPECT_FALSE(bridge_->hasStaticMethod(c.cls, c.method, c.sig));
    EXPECT_FALSE(env_->ExceptionCheck());
  }
  EXPECT_FALSE(bridge_->callStaticVoid(kProbe, "pong", kV));
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_FALSE(bridge_->callStaticVoidString(kProbe, "store", "(Ljava/lang/Object;)V", "x")) << "refused kind";
  EXPECT_FALSE(bridge_->callStaticVoidString(kProbe, "stor", kVS, "x"));
  EXPECT_FALSE(env_->ExceptionCheck());
  const JavaStringResult r = bridge_->callStaticString("org/kelvatrope/probe/Nope", "load", kS);
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.isNull);
  EXPECT_FALSE(env_->ExceptionCheck());

  // And the present ones are still found after all those misses.
  EXPECT_TRUE(bridge_->hasStaticMethod(kProbe, "store", kVS));
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "ping", kV));
  // One successful ping since set-up gives "1"; the failed call to "pong" must not have counted.
  EXPECT_EQ(bridge_->callStaticString(kProbe, "pings", kS).value, "1");
}

TEST_F(JniJavaTest, NullStringResultIsNull) {
  // "load" returns null here because nothing has been stored since the reset. A method that exists
  // but returns null is reported as found and null, whereas a missing one is not found and null.
  for (const char* method : {"nothing", "load"}) {
    SCOPED_TRACE(method);
    const JavaStringResult r = bridge_->callStaticString(kProbe, method, kS);
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.isNull);
    EXPECT_EQ(r.value, "");
  }
  bridge_->callStaticVoidString(kProbe, "store", kVS, "");
  EXPECT_FALSE(bridge_->callStaticString(kProbe, "load", kS).isNull) << "an empty string is not null";
}

TEST_F(JniJavaTest, ThrownExceptionIsLoggedAndCleared) {
  LogCapture logged;
  // True means that the method was found and called, not that it returned normally.
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "fail", kV));
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_TRUE(logged.contains("IllegalStateException: probe failure"));
  const JavaStringResult r = bridge_->callStaticString(kProbe, "failString", kS);
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.isNull);
  EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniJavaTest, TenThousandCallsLeaveNoLocalReferences) {
  // Load the class first, so only the bridge's own references are counted.
  bridge_->callStaticString(kProbe, "load", kS);

  // Taken after the class is loaded, this baseline is what both the deliberate leak and the long
  // loop are compared with.
  const int before = liveLocalRefs();
  // The counter sees a single leaked reference.
  jstring leak = env_->NewStringUTF("leak");
  EXPECT_EQ(liveLocalRefs(), before + 1);
  env_->DeleteLocalRef(leak);
  ASSERT_EQ(liveLocalRefs(), before);

  // A bridge with an empty class cache: its first lookup is counted too.
  JniJava fresh(vm_);
  setLogSink([](const std::string&) {});  // the thrown exceptions' lines
  // The seven cases mix successes, nulls, misses and exceptions. As 10000 = 7 * 1428 + 4, cases 0
  // to 3 run 1429 times and the rest 1428, so a path leaking one reference per call would stand
  // out by over a thousand.
  for (int i = 0; i < 10000; ++i) {
    switch (i % 7) {
      case 0: fresh.callStaticVoidString(kProbe, "store", kVS, "寿司 " + std::to_string(i)); break;
      case 1: fresh.callStaticString(kProbe, "load", kS); break;
      case 2: fresh.callStaticString(kProbe, "nothing", kS); break;
      case 3: fresh.callStaticVoid(kProbe, "ping", kV); break;
      case 4: fresh.callStaticVoid(kProbe, "pong", kV); break;
      case 5: fresh.hasStaticMethod("org/kelvatrope/probe/Nope", "ping", kV); break;
      case 6: fresh.callStaticString(kProbe, "failString", kS); break;
    }
  }
  setLogSink(nullptr);
  // The bridge `fresh` is still alive at this point, so a class it had kept as a local reference
  // would show up as well.
  EXPECT_EQ(liveLocalRefs(), before);
  EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniJavaTest, OtherThreadsAreAttachedForTheCallAndDetachedAtExit) {
  ASSERT_TRUE(bridge_->preloadClass(kProbe));
  EXPECT_FALSE(bridge_->preloadClass("org/kelvatrope/probe/Nope"));
  // Counted before the worker exists, so a worker that stayed attached would make the later count
  // one higher.
  const int threads = liveThreads();
  std::string got;
  bool found = false;
  std::thread worker([&] {
    bridge_->callStaticVoidString(kProbe, "store", kVS, "from a native thread");
    const JavaStringResult r = bridge_->callStaticString(kProbe, "load", kS);
    found = r.found;
    got = r.value;
  });
  // Joining orders the worker's writes to `found` and `got` before the reads below, so plain
  // variables are enough.
  worker.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(got, "from a native thread");
  EXPECT_EQ(liveThreads(), threads) << "the worker was detached when it ended";
}

}  // namespace
