/*
 * Brings the game up in one pass through onRun. It seeds the C library's random numbers, registers
 * the resource folders, starts the scene, and then fills the managers from the saved settings
 * before the layers are added and the tasks are handled. The banner placeholder and the particle
 * come last, which puts them above the layers, and either is left out when it cannot be created.
 */
#include "shell/GameMain.h"

#include <cstdlib>
#include <ctime>

#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "progression/RenWuManager.h"
#include "shell/ButtonLayer.h"
#include "shell/DragonBonesManager.h"
#include "shell/EffectLayer.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"

using namespace kvt;

namespace {
// The placeholder sits at the bottom centre and hangs down from the banner
// height; behind it a black strip of full window width and banner height.
void addBannerPlaceholder(Scene* scene) {
  const Size win = Director::getInstance()->getWinSize();
  const int h = SDKManager::getInstance()->getBannerHeight();
  Sprite* banner = Sprite::create("ad.png");
  if (!banner) return;  // the sprite logged the missing image
  banner->setAnchorPoint(Vec2(0.5f, 1.0f));
  banner->setPosition(win.width * 0.5f, static_cast<float>(h));
  banner->setName("banner_bg");
  scene->addChild(banner);
  // Hidden before the strip is tried, so a missing strip image still leaves the banner invisible.
  banner->setVisible(false);
  Sprite* strip = Sprite::create("hei.png");
  if (!strip) return;
  const Size bs = banner->getContentSize();
  const Size ss = strip->getContentSize();
  banner->addChild(strip, -1);
  strip->setAnchorPoint(Vec2(0.5f, 1.0f));
  strip->setPosition(bs.width * 0.5f, bs.height);
  // A 10 x 10 strip in a window 680 wide with a banner height of 100 gets the scales 68 and 10.
  // The test avoids dividing by an empty size.
  if (ss.width > 0 && ss.height > 0) strip->setScale(win.width / ss.width, h / ss.height);
}
}  // namespace

void GameMain::onRun() {
  // gameRand falls back to std::rand, so this seed also varies the game's own draws from run to
  // run.
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  FileUtils& files = FileUtils::getInstance();
  files.addSearchPath("common");
  files.addSearchPath("sound");
  files.addSearchPath("particle");

  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);

  // Must come before addRenWu below, which would otherwise work on tasks whose saved flags have
  // not been read.
  LocalManager::getInstance()->readLocal();
  DragonBonesManager::getInstance();

  scene->addChild(MainLayer::getInstance(), 0);
  scene->addChild(ButtonLayer::getInstance(), 0);
  scene->addChild(UiLayer::getInstance(), 0);
  scene->addChild(XinShouLayer::getInstance(), 0);
  scene->addChild(EffectLayer::getInstance(), 0);

  RenWuManager::getInstance()->addRenWu(false);

  addBannerPlaceholder(scene);

  if (ParticleSystem* particle = ParticleSystem::create(kBackgroundParticle)) {
    const Size win = Director::getInstance()->getWinSize();
    particle->setPosition(win.width / 2, win.height / 2);
    particle->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
    scene->addChild(particle);
  }
}
