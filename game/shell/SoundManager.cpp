#include "shell/SoundManager.h"

#include <new>

#include "kvt/action/Actions.h"
#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/LocalManager.h"

using namespace kvt;

namespace {
AudioEngine& audio() { return AudioEngine::getInstance(); }
}  // namespace

SoundManager* SoundManager::getInstance() {
  static SoundManager* instance = new (std::nothrow) SoundManager();
  return instance;
}

unsigned SoundManager::playEffect(const std::string& file) {
  if (!_effectOn) return 0;
  return audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::stopEffect(unsigned id) {
  if (id != 0 && _effectOn) audio().stopEffect(id);
}

void SoundManager::stopAllEffect() {
  stopAllLoopEffect();
  audio().stopAllEffects();
}

void SoundManager::stopAllLoopEffect() {
  for (const LOOPEFFECT& loop : _loops) audio().stopEffect(loop.id);
  _loops.clear();
}

void SoundManager::pauseAllEffect() {
  if (_effectOn) audio().pauseAllEffects();
}

void SoundManager::resumeAllEffect() {
  if (_effectOn) audio().resumeAllEffects();
}

void SoundManager::playLoopEffect(const std::string& file) {
  if (!_effectOn) return;
  _loops.push_back({file, audio().playEffect(file, true, 1.0f, 0.0f, 1.0f)});
}

void SoundManager::stopLoopEffect(const std::string& file) {
  for (auto it = _loops.begin(); it != _loops.end(); ++it) {
    if (it->name != file) continue;
    audio().stopEffect(it->id);
    _loops.erase(it);
    return;
  }
}

void SoundManager::playTimeEffect(const std::string& file, float seconds) {
  if (_busy) return;
  Scene* scene = Director::getInstance()->getRunningScene();
  // Without a scene nothing would ever clear the flag, and every later timed
  // effect would stay silent.
  if (scene) {
    _busy = true;
    scene->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { _busy = false; })));
  } else {
    kvt::log("SoundManager: no running scene to time '%s'", file.c_str());
  }
  playEffect(file);
}

unsigned SoundManager::playClickToolDouDou() { return playEffect("doudou.mp3"); }
unsigned SoundManager::playAddError() { return playEffect("cuowutishi.mp3"); }
unsigned SoundManager::playAddTool() { return playEffect("daojuchuxian.mp3"); }
unsigned SoundManager::playClickTool() { return playEffect("click_btn.mp3"); }

// The volume is set both ways: a mute for a rewarded video whose close never
// came (or whose Java method was missing) must not outlive the next screen.
void SoundManager::playBgSound(const std::string& file) {
  audio().playBackgroundMusic(file, true);
  audio().setBackgroundMusicVolume(_soundFlag ? 1.0f : 0.0f);
}

void SoundManager::stopBgSound() { audio().stopBackgroundMusic(); }

void SoundManager::stopBgSoundAD() {
  if (_soundFlag) audio().setBackgroundMusicVolume(0.0f);
}

void SoundManager::playBgSoundAD() {
  if (_soundFlag) audio().setBackgroundMusicVolume(1.0f);
}

void SoundManager::stopSound() {
  _soundFlag = false;
  audio().setBackgroundMusicVolume(0.0f);
  LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::playSound() {
  _soundFlag = true;
  audio().setBackgroundMusicVolume(1.0f);
  LocalManager::getInstance()->writeLocal_Sound();
}

// Stopping every effect has stopped the loops too, so the list is only
// emptied.
void SoundManager::stopSoundEffect() {
  _effectOn = false;
  audio().stopAllEffects();
  _loops.clear();
  LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::playSoundEffect() {
  _effectOn = true;
  LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::stopSoundZhen() {
  _soundZhenFlag = false;
  LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::playSoundZhen() {
  _soundZhenFlag = true;
  LocalManager::getInstance()->writeLocal_Sound();
}
