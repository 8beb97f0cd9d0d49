// Whole levels won by touches alone on the simulated clock: level 1 (two
// customers, dishes dragged onto plates) and level 31 (sauces, the soup pot
// and its bowl, the drink cup, merges), with the win recorded.
#include <gtest/gtest.h>

#include "game/level/TouchPlayer.h"
#include "level/GuanKaManager.h"
#include "progression/XinXiManager.h"

using namespace kvt;
using kvt_test::TouchPlayer;

namespace {

class PlayByTouch : public TouchPlayer {};

TEST_F(PlayByTouch, LevelOneIsWonByDraggingDishesOntoThePlates) {
  open(1);
  const int coinsBefore = XinXiManager::getInstance()->getJinBi();
  const int gestures = playToDecision(60);
  ASSERT_NE(popup<ChengGongView>(), nullptr) << "after " << gestures << " gestures";
  EXPECT_GE(gestures, 2);
  EXPECT_EQ(bar()->guoGuanNum, 2);
  EXPECT_TRUE(view->getIsEnd());
  EXPECT_GT(bar()->getJinBi(), 0);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), coinsBefore + bar()->getJinBi());
  EXPECT_TRUE(GuanKaManager::getInstance()->getGuanKa(1).passed);
}

TEST_F(PlayByTouch, LevelThirtyOneIsWonWithSaucesSoupAndDrinks) {
  open(31);
  // The station lessons were seen in earlier levels.
  XinShouManager* xs = XinShouManager::getInstance();
  xs->setYinLiaoXinShouIndex(56);
  xs->setZhuTangXinShouIndex(53);
  xs->setJieMoJiangXinShouIndex(59);
  const int gestures = playToDecision(150);
  ASSERT_NE(popup<ChengGongView>(), nullptr) << "after " << gestures << " gestures; likes " << bar()->guoGuanNum;
  EXPECT_GE(bar()->guoGuanNum, 14);
  EXPECT_GT(served, 0);
  EXPECT_GT(soups, 0);
  EXPECT_GT(drinks, 0);
  EXPECT_GT(sauces, 0);
  EXPECT_GT(merges, 0);
  EXPECT_TRUE(GuanKaManager::getInstance()->getGuanKa(31).passed);
}

}  // namespace
