/*
 * Passes effects and background music on to the engine with the player's switches applied on the
 * way: an effect that is switched off never starts, while music that is switched off still plays,
 * at volume 0.
 */
#include "shell/SoundManager.h"

#include <new>

#include "kvt/audio/AudioEngine.h"

SoundManager* SoundManager::getInstance() {
  static SoundManager* instance = new (std::nothrow) SoundManager();
  return instance;
}

unsigned SoundManager::playEffect(const std::string& file) {
  if (!_effectOn) return 0;
  return kvt::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

unsigned SoundManager::playClickToolDouDou() { return playEffect("doudou.mp3"); }

void SoundManager::stopAllEffect() { kvt::AudioEngine::getInstance().stopAllEffects(); }

void SoundManager::playBgSound(const std::string& file) {
  kvt::AudioEngine& audio = kvt::AudioEngine::getInstance();
  audio.playBackgroundMusic(file, true);
  // Only ever lowers the volume: with music on, the volume stays as it was.
  if (!getSoundFlag()) audio.setBackgroundMusicVolume(0.0f);
}

void SoundManager::stopBgSoundAD() {
  if (getSoundFlag()) kvt::AudioEngine::getInstance().setBackgroundMusicVolume(0.0f);
}

void SoundManager::playBgSoundAD() {
  if (getSoundFlag()) kvt::AudioEngine::getInstance().setBackgroundMusicVolume(1.0f);
}
