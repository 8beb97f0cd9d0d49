/*
 * Exercises the Java call bridge with C++ lambdas standing in for static Java methods. A handler
 * is registered under a class, a method name and a signature, and a call finds it by those three
 * together. The outcome shows in the return value, in what the handler changed and in the recorded
 * calls. The fixture's own bridge serves most tests directly, while the last one goes through the
 * free functions, which depend on a shared current bridge.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/java/InProcessJava.h"
#include "kvt/java/JavaBridge.h"

using namespace kvt;

namespace {

const std::string kHelper = "org/kelvatrope/lib/KelvatropeHelper";
// JVM descriptors: argument types stand in the parentheses and the return type follows, V being
// void.
const std::string kV = "()V";
const std::string kVS = "(Ljava/lang/String;)V";
const std::string kS = "()Ljava/lang/String;";

class InProcessJavaTest : public ::testing::Test {
 protected:
  // The current bridge is static and would outlive the test. Clearing it here also covers a test
  // that an ASSERT ends early.
  void TearDown() override { JavaBridge::setCurrent(nullptr); }
  InProcessJava java_;
};

TEST_F(InProcessJavaTest, RegisteredMethodsRunAndMissingOnesAreReported) {
  int pings = 0;
  std::string got;
  ASSERT_TRUE(java_.registerVoid(kHelper, "ping", kV, [&] { ++pings; }));
  ASSERT_TRUE(java_.registerVoidString(kHelper, "track", kVS, [&](const std::string& s) { got = s; }));
  ASSERT_TRUE(java_.registerString(kHelper, "lang", kS, [] { return std::optional<std::string>("zh"); }));
  // An empty optional plays a Java null, which must stay distinct from a method that does not
  // exist.
  ASSERT_TRUE(java_.registerString(kHelper, "nothing", kS, [] { return std::optional<std::string>(); }));

  EXPECT_TRUE(java_.callStaticVoid(kHelper, "ping", kV));
  // The dotted class name must reach the entry registered with slashes, and the emoji, four bytes
  // in UTF-8, must arrive unchanged.
  EXPECT_TRUE(java_.callStaticVoidString("org.kelvatrope.lib.KelvatropeHelper", "track", kVS, "寿司 🍣"));
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(got, "寿司 🍣");

  const JavaStringResult lang = java_.callStaticString(kHelper, "lang", kS);
  EXPECT_TRUE(lang.found);
  EXPECT_FALSE(lang.isNull);
  EXPECT_EQ(lang.value, "zh");
  const JavaStringResult nothing = java_.callStaticString(kHelper, "nothing", kS);
  EXPECT_TRUE(nothing.found);
  EXPECT_TRUE(nothing.isNull);

  // Missing: another name, another class, and the right name with another signature.
  const JavaStringResult missing = java_.callStaticString(kHelper, "ping", kS);
  EXPECT_FALSE(missing.found);
  // A missing method reports null too, so only found tells it apart from a method that returned
  // null.
  EXPECT_TRUE(missing.isNull);
  EXPECT_FALSE(java_.callStaticVoid(kHelper, "pong", kV));
  EXPECT_FALSE(java_.callStaticVoid("org/kelvatrope/lib/Other", "ping", kV));
  EXPECT_EQ(pings, 1);

  EXPECT_TRUE(java_.hasStaticMethod(kHelper, "ping", kV));
  EXPECT_FALSE(java_.hasStaticMethod(kHelper, "ping", kS));
  EXPECT_TRUE(java_.unregister(kHelper, "ping", kV));
  EXPECT_FALSE(java_.unregister(kHelper, "ping", kV));
  EXPECT_FALSE(java_.callStaticVoid(kHelper, "ping", kV));
}

TEST_F(InProcessJavaTest, EveryCallIsRecordedFoundOrNot) {
  // A null handler still registers the method: calls to it count as found and are recorded, but
  // run nothing.
  java_.registerVoidString(kHelper, "track", kVS, nullptr);
  java_.registerVoid(kHelper, "ping", kV, nullptr);
  java_.callStaticVoidString("org.kelvatrope.lib.KelvatropeHelper", "track", kVS, "level_1");
  java_.callStaticString(kHelper, "getId", kS);
  java_.hasStaticMethod(kHelper, "ping", kV);  // a lookup, not a call
  java_.callStaticVoid(kHelper, "ping", kV);

  const std::vector<JavaCall> calls = java_.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].cls, kHelper) << "recorded with slashes";
  EXPECT_EQ(calls[0].method, "track");
  EXPECT_EQ(calls[0].signature, kVS);
  EXPECT_EQ(calls[0].kind, JavaCallKind::VoidString);
  EXPECT_EQ(calls[0].argument, "level_1");
  EXPECT_TRUE(calls[0].found);
  EXPECT_EQ(calls[1].method, "getId");
  EXPECT_FALSE(calls[1].found);
  EXPECT_FALSE(calls[1].argument.has_value());
  EXPECT_EQ(calls[2].method, "ping");
  EXPECT_TRUE(calls[2].found);

  EXPECT_EQ(java_.callsTo("track").size(), 1u);
  java_.clearCalls();
  EXPECT_TRUE(java_.calls().empty());
}

// A long run keeps only the recent calls; a listener still sees each one, in
// order, with the calls made before it was set handed over at once.
TEST_F(InProcessJavaTest, TheRecordIsBoundedAndTheListenerMissesNoCall) {
  java_.registerVoidString(kHelper, "track", kVS, nullptr);
  java_.callStaticVoid(kHelper, "early", kV);
  std::vector<std::string> heard;
  // The return value holds the earlier calls, so "early" is in it and never reaches the listener.
  // The lambda refers to the local list and is removed before that list goes away.
  const std::vector<JavaCall> before =
      java_.setCallListener([&](const JavaCall& c) { heard.push_back(c.argument.value_or(c.method)); });
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].method, "early");
  for (int i = 0; i < 100000; ++i) java_.callStaticVoidString(kHelper, "track", kVS, std::to_string(i));
  ASSERT_EQ(heard.size(), 100000u);
  EXPECT_EQ(heard.front(), "0");
  EXPECT_EQ(heard.back(), "99999");
  const std::vector<JavaCall> kept = java_.calls();
  // A loose upper bound, not the exact capacity. The last argument, "99999", shows that the oldest
  // calls are the ones dropped.
  EXPECT_LT(kept.size(), 10000u);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back().argument, "99999");
  java_.setCallListener(nullptr);
  java_.callStaticVoid(kHelper, "late", kV);
  EXPECT_EQ(heard.size(), 100000u);
}

TEST_F(InProcessJavaTest, SignatureMustFitTheKindOfCall) {
  LogCapture logged;
  EXPECT_FALSE(java_.registerVoid(kHelper, "ping", kS, [] {}));
  EXPECT_FALSE(java_.registerString(kHelper, "count", "()I", [] { return std::optional<std::string>("1"); }));
  EXPECT_TRUE(logged.contains("ping"));
  EXPECT_FALSE(java_.hasStaticMethod(kHelper, "ping", kS));

  java_.registerString(kHelper, "lang", kS, [] { return std::optional<std::string>("en"); });
  logged.clear();
  // Class, name and signature all match the registered getter, so the refusal must come from the
  // kind of call. It is logged and recorded as not found.
  EXPECT_FALSE(java_.callStaticVoidString(kHelper, "lang", kS, "x")) << "a String getter is not a setter";
  EXPECT_TRUE(logged.contains("lang"));
  ASSERT_EQ(java_.calls().size(), 1u);
  EXPECT_FALSE(java_.calls()[0].found);
}

TEST_F(InProcessJavaTest, HandlersMayCallBackIntoTheBridge) {
  // The Java part answering by calling further Java methods, or unregistering
  // itself, must not deadlock or lose the record.
  java_.registerVoid(kHelper, "inner", kV, nullptr);
  // The handler removes its own entry while it is still running, so the bridge must not depend on
  // that entry until the handler returns.
  java_.registerVoid(kHelper, "outer", kV, [this] {
    java_.callStaticVoid(kHelper, "inner", kV);
    java_.unregister(kHelper, "outer", kV);
  });
  EXPECT_TRUE(java_.callStaticVoid(kHelper, "outer", kV));
  EXPECT_FALSE(java_.callStaticVoid(kHelper, "outer", kV));
  const auto calls = java_.calls();
  // The record holds outer, inner, then the failed second outer. Since outer precedes inner, a
  // call is recorded before its handler runs.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "outer");
  EXPECT_EQ(calls[1].method, "inner");
}

TEST_F(InProcessJavaTest, CurrentBridgeIsUsedAndNullMeansMissing) {
  EXPECT_EQ(JavaBridge::current(), nullptr);
  EXPECT_FALSE(javaCallStaticVoid(kHelper, "ping", kV));
  EXPECT_FALSE(javaCallStaticString(kHelper, "lang", kS).found);
  EXPECT_FALSE(javaHasStaticMethod(kHelper, "ping", kV));

  auto java = std::make_shared<InProcessJava>();
  std::string got;
  java->registerVoidString(kHelper, "track", kVS, [&](const std::string& s) { got = s; });
  java->registerString(kHelper, "lang", kS, [] { return std::optional<std::string>("ja"); });
  JavaBridge::setCurrent(java);
  EXPECT_TRUE(javaCallStaticVoidString(kHelper, "track", kVS, "a"));
  EXPECT_EQ(got, "a");
  EXPECT_EQ(javaCallStaticString(kHelper, "lang", kS).value, "ja");
  EXPECT_TRUE(javaHasStaticMethod(kHelper, "lang", kS));

  JavaBridge::setCurrent(nullptr);
  EXPECT_FALSE(javaCallStaticVoidString(kHelper, "track", kVS, "b"));
  // Only "track" with "a" and "lang" count: the lookup is not a call, and "b" was made with no
  // current bridge.
  EXPECT_EQ(java->calls().size(), 2u);
}

}  // namespace
