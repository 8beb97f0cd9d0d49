// A stand-in game for the JNI natives' test: it records what the natives make
// it see, and reports it to Java.
#include <jni.h>

#include <string>

#include "kvt/app/Application.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/Touch.h"
#include "kvt/io/FileUtils.h"
#include "kvt/java/JavaBridge.h"
#include "kvt/java/JniJava.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

namespace {

// The callbacks of ProbeApp write to this record and probeState reads it. It is defined before
// `app`, so it is constructed first.
struct Record {
  int launched = 0, frames = 0, backs = 0, backgrounds = 0, foregrounds = 0;
  std::string touches, hello;
} g;

// Launching builds one scene and hangs everything on it: a scheduled counter, a touch listener and
// a key listener. Each only adds to the record, so the test sees an event just when it came all
// the way through the natives and the dispatcher.
class ProbeApp : public kvt::Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++g.launched;
    auto* d = kvt::Director::getInstance();
    auto* scene = kvt::Scene::create();
    d->runWithScene(scene);
    scene->schedule([](float) { ++g.frames; }, 0, "count");
    auto* touch = kvt::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](kvt::Touch* t, kvt::Event*) {
      // Coordinates are cut to whole numbers: a touch at (100.7, 50.2) is logged as
      // "down@100,50;".
      g.touches += "down@" + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)) + ";";
      return true;
    };
    touch->onTouchEnded = [](kvt::Touch* t, kvt::Event*) { g.touches += "up;"; };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene);
    auto* keys = kvt::EventListenerKeyboard::create();
    keys->onKeyReleased = [](kvt::KeyCode c, kvt::Event*) {
      if (c == kvt::KeyCode::BACK) ++g.backs;
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    const auto r = kvt::javaCallStaticString("org/kelvatrope/probe/NativeSmoke", "hello", "()Ljava/lang/String;");
    // A missing method and a null result both end up as "(missing)".
    g.hello = r.found && !r.isNull ? r.value : "(missing)";
    return true;
  }
  void applicationDidEnterBackground() override {
    ++g.backgrounds;
    kvt::Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++g.foregrounds;
    kvt::Director::getInstance()->startAnimation();
  }
};

// Nothing here refers to this object by name; constructing it when the library is loaded is its
// whole use.
ProbeApp app;

}  // namespace

// Touches are joined by semicolons without spaces, so "touches=down@100,50;up;" stays one word of
// the line. The data path comes last, where spaces in it can't split a later field.
extern "C" JNIEXPORT jstring JNICALL Java_org_kelvatrope_probe_NativeSmoke_probeState(JNIEnv* env, jclass) {
  const kvt::Size w = kvt::Director::getInstance()->getWinSize();
  const std::string s = "launched=" + std::to_string(g.launched) + " frames=" + std::to_string(g.frames) +
                        " touches=" + g.touches + " backs=" + std::to_string(g.backs) +
                        " bg=" + std::to_string(g.backgrounds) + " fg=" + std::to_string(g.foregrounds) +
                        " hello=" + g.hello + " size=" + std::to_string(int(w.width)) + "x" +
                        std::to_string(int(w.height)) + " data=" + kvt::FileUtils::getInstance().getWritablePath();
  return kvt::JniJava::newString(env, s);
}
