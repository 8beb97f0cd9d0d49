/*
 * Checks reference counting with its autorelease pool and weak references, the affine transforms,
 * and log capture. The counting tests watch a Probe report its own destruction.
 */
#include <gtest/gtest.h>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Geometry.h"
#include "kvt/base/Log.h"
#include "kvt/base/Ref.h"

using namespace kvt;

namespace {
// Counts deaths in the test's own variable, which can still be read once the object is gone.
struct Probe : Ref {
  explicit Probe(int* deaths) : deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }
  int* deaths_;
};
}  // namespace

TEST(Ref, AutoreleaseDropsTheCreatorsReferenceAtDrain) {
  int deaths = 0;
  auto* kept = new Probe(&deaths);
  auto* dropped = new Probe(&deaths);
  kept->autorelease();
  dropped->autorelease();
  // Now kept holds two references and dropped one; the drain takes one from each, leaving 1 and 0.
  kept->retain();
  AutoreleasePool::getInstance().drain();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(deaths, 2);
}

TEST(Ref, WeakRefSeesTheObjectDie) {
  int deaths = 0;
  auto* p = new Probe(&deaths);
  WeakRef<Probe> weak(p);
  RefPtr<Probe> strong(p);
  p->release();  // the creator's reference
  EXPECT_EQ(weak.get(), p);
  strong.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(deaths, 1);
}

TEST(Geometry, TransformInverseRoundTrips) {
  // The negative, uneven scale makes the inverse undo a mirror image as well as the order of the
  // three steps.
  const AffineTransform t = AffineTransform::translation(10, -4) * AffineTransform::rotation(33) *
                            AffineTransform::scale(-2, 0.5f);
  const Vec2 p(7, 3);
  const Vec2 back = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Geometry, RotationIsClockwiseInAYUpSpace) {
  const Vec2 p = AffineTransform::rotation(90).apply(Vec2(1, 0));
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, -1, 1e-6);
}

TEST(Log, CaptureSeesFormattedLines) {
  LogCapture cap;
  log("http fail: %s", "timeout");
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0], "http fail: timeout");
  EXPECT_TRUE(cap.contains("timeout"));
}
