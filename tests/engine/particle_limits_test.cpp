// Particle files as they load (numbers brought into range) and the emitter's
// work per frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render_support.h"
#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Renderer.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;
namespace fs = std::filesystem;

namespace {

// Fixture for emitters loaded from a file as well as from a struct. The scene is running on the
// Director, so a system added to it is updated by step() and advance() with no call to update().
class ParticleLimitsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The process id keeps test processes that run side by side out of each other's files.
    dir = fs::temp_directory_path() / ("kvt_particle_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // With the resource root set here, plist() can return a bare file name and
    // ParticleSystem::create() still finds the file.
    FileUtils::getInstance().setResourceRoot(dir.string());
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    RenderTest::TearDown();
    fs::remove_all(dir);
  }
  // A particle file holding `entries` (already written as plist key/value XML).
  std::string plist(const std::string& entries) {
    // The counter gives p1.plist, p2.plist and so on, so no case reads another's file and the log
    // check can look for this very name.
    const std::string name = "p" + std::to_string(++files) + ".plist";
    // The stream is a temporary: it is flushed and closed at the semicolon, so the file is
    // complete before its name is returned.
    std::ofstream(dir / name) << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" << entries
                              << "</dict></plist>";
    return name;
  }
  // The value is passed as text because some cases, such as 1e400 or fast, are not numbers a
  // double can hold.
  static std::string real(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><real>" + value + "</real>";
  }
  fs::path dir;
  Scene* scene = nullptr;
  int files = 0;
};

TEST_F(ParticleLimitsTest, EveryNumberIsBroughtIntoRangeWithALogLine) {
  // One key per file, with the value expected after loading. `read` returns double so that integer
  // and floating fields share one comparison. A case with `logged` false is in range and must come
  // through unchanged. 1e400 is too large even for a double, yet must land on the same upper limit
  // as 1e30. For speed, nan and fast must give 100 and not one of the limits, since they have no
  // side to be clamped to.
  struct Case {
    const char* key;
    const char* value;
    std::function<double(const ParticleConfig&)> read;
    double expected;
    bool logged;
  } cases[] = {
      {"maxParticles", "1e20", [](const ParticleConfig& c) { return c.maxParticles; }, 5000, true},
      {"maxParticles", "-3", [](const ParticleConfig& c) { return c.maxParticles; }, 0, true},
      {"maxParticles", "120", [](const ParticleConfig& c) { return c.maxParticles; }, 120, false},
      {"emissionRate", "1e30", [](const ParticleConfig& c) { return c.emissionRate; }, 100000, true},
      {"emissionRate", "1e400", [](const ParticleConfig& c) { return c.emissionRate; }, 100000, true},
      {"startParticleSize", "1e30", [](const ParticleConfig& c) { return c.startSize; }, 1000, true},
      {"startParticleSizeVariance", "-1e30", [](const ParticleConfig& c) { return c.startSizeVariance; }, -1000, true},
      {"finishParticleSize", "-1", [](const ParticleConfig& c) { return c.endSize; }, -1, false},
      {"particleLifespan", "1e300", [](const ParticleConfig& c) { return c.life; }, 100, true},
      {"duration", "-1", [](const ParticleConfig& c) { return c.duration; }, -1, false},
      {"duration", "1e300", [](const ParticleConfig& c) { return c.duration; }, 86400, true},
      {"speed", "-1e30", [](const ParticleConfig& c) { return c.speed; }, -5000, true},
      {"angle", "270", [](const ParticleConfig& c) { return c.angle; }, 270, false},
      {"gravityy", "1e38", [](const ParticleConfig& c) { return c.gravity.y; }, 5000, true},
      {"sourcePositionVariancex", "1e30", [](const ParticleConfig& c) { return c.positionVariance.x; }, 5000, true},
      {"startColorRed", "255", [](const ParticleConfig& c) { return c.startColor.r; }, 1, true},
      {"finishColorVarianceAlpha", "-2", [](const ParticleConfig& c) { return c.endColorVariance.a; }, -1, true},
      {"speed", "nan", [](const ParticleConfig& c) { return c.speed; }, 100, true},
      {"speed", "fast", [](const ParticleConfig& c) { return c.speed; }, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    const std::string file = plist(real(c.key, c.value));
    // Made anew for each case, after the file is written and before it is loaded, so the count
    // below covers this one load.
    LogCapture logs;
    ParticleSystem* p = ParticleSystem::create(file);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(c.read(p->getConfig()), c.expected);
    if (c.logged) {
      // Exactly one line per bad number. The assertion also protects the index in the next line's
      // failure message.
      ASSERT_EQ(logs.lines().size(), 1u);
      EXPECT_TRUE(logs.contains(file) && logs.contains(c.key)) << logs.lines()[0];
    } else {
      // The message is evaluated only when the check fails, and then there is a line at index 0 to
      // print.
      EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
    }
  }
}

// The emitter owes rate x dt particles a frame; while it is full they are
// dropped, not tried one by one, so a rate no file can hold still costs no
// more than the free slots.
TEST_F(ParticleLimitsTest, EmissionWorkIsBoundedByTheFreeSlots) {
  ParticleConfig c;
  c.maxParticles = 30;
  c.life = 0.5;
  // Set in the struct, because the loader would bring a file's rate down to 100000. At 60 frames a
  // second about 1.7e28 particles are owed in the first frame against 30 free slots, so a loop
  // over the owed ones would not end.
  c.emissionRate = 1e30;
  ParticleSystem* p = ParticleSystem::createWithConfig(c);
  scene->addChild(p);
  Director::getInstance()->step(1.0 / 60);
  EXPECT_EQ(p->getParticleCount(), 30u);
  // Twenty seconds is about forty lives of 0.5 s, so the slots are emptied and refilled many
  // times.
  Director::getInstance()->advance(20);
  EXPECT_EQ(p->getParticleCount(), 30u) << "dead particles are replaced at once";

  // An ordinary rate still emits exactly rate x time.
  c.maxParticles = 1000;
  // Neither limit may touch the count: a life of 100 s outlasts the 2 s run, and 1000 slots are
  // more than the 90 x 2 = 180 particles due. The tolerance of 1 allows for a fraction still owed
  // at the last frame.
  c.life = 100;
  c.emissionRate = 90;
  ParticleSystem* q = ParticleSystem::createWithConfig(c);
  scene->addChild(q);
  Director::getInstance()->advance(2);
  EXPECT_NEAR(static_cast<double>(q->getParticleCount()), 180, 1);
}

// A file's huge rate and size, loaded, run and drawn: the frame ends.
TEST_F(ParticleLimitsTest, AHugeFileRunsAndDraws) {
  const std::string file = plist(real("maxParticles", "1e20") + real("emissionRate", "1e30") +
                                 real("startParticleSize", "1e30") + real("particleLifespan", "2"));
  LogCapture logs;
  ParticleSystem* p = ParticleSystem::create(file);
  ASSERT_NE(p, nullptr);
  // Three of the four numbers are out of range; the lifespan of 2 is not and adds no line.
  EXPECT_EQ(logs.lines().size(), 3u);
  p->setPosition(40, 40);
  scene->addChild(p);
  // At the limited rate of 100000 about 1667 particles are due per frame, so the 5000 slots fill
  // in a few frames, and a life of 2 s keeps them filled at the end of this second.
  Director::getInstance()->advance(1);
  EXPECT_EQ(p->getParticleCount(), 5000u);
  Image* frame = Renderer::render(scene, Size(80, 80));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(near(at(frame, 40, 40), {255, 255, 255, 255}, 40)) << "the dots cover the window";
}

}  // namespace
