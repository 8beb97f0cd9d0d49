// The coin purse at the limits of its int: a stored count near them takes
// income and spending without wrapping round, and saves what it shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "kvt/io/Settings.h"
#include "progression/XinXiManager.h"
#include "support/game/GameHarness.h"

using kvt_test::GameHarness;

TEST(PurseLimits, ACountNearTheIntLimitsSaturates) {
  struct Case {
    int32_t stored;
    int amount;  // added (negative: spent)
    int32_t expected;
  };
  const Case cases[] = {
      {INT32_MAX, 5, INT32_MAX},
      {INT32_MAX - 2, 10, INT32_MAX},
      {INT32_MIN, -5, INT32_MIN},
      {INT32_MAX, -7, INT32_MAX - 7},
  };
  GameHarness h;
  ASSERT_TRUE(h.boot());
  XinXiManager* purse = XinXiManager::getInstance();
  for (const Case& c : cases) {
    purse->setJinBi(c.stored);
    if (c.amount >= 0) purse->addJinBi(c.amount, nullptr);
    else purse->xiaoFeiJinBi(-c.amount, nullptr);
    EXPECT_EQ(purse->getJinBi(), c.expected) << c.stored << " + " << c.amount;
    EXPECT_EQ(kvt::Settings::getInstance().getIntegerForKey("jinbi", 0), c.expected) << c.stored << " + " << c.amount;
  }
}
