/*
 * A display can be built only once its name is registered with addArmatureData; it then remembers
 * the animation and count last given to play().
 */
#include <gtest/gtest.h>

#include "kvt/armature/ArmatureDisplay.h"
#include "kvt/armature/ArmatureFactory.h"
#include "kvt/base/Log.h"

using namespace kvt;

TEST(Armature, UnknownNamesBuildNothingAndKnownOnesRecordTheirAnimation) {
  LogCapture logs;
  auto* f = ArmatureFactory::getInstance();
  // Has to come before the registration below, since the factory instance is shared.
  EXPECT_EQ(f->buildArmatureDisplay("fire_armature"), nullptr);
  EXPECT_TRUE(logs.contains("fire_armature"));
  f->addArmatureData("fire_armature");
  ArmatureDisplay* d = f->buildArmatureDisplay("fire_armature");
  ASSERT_NE(d, nullptr);
  d->play("fire_animation", 0);
  EXPECT_EQ(d->getLastAnimation(), "fire_animation");
  EXPECT_EQ(d->getPlayTimes(), 0);
}
