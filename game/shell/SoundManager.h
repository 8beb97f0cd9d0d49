#pragma once
// The game's sounds, played through the engine's AudioEngine. Names are
// resolved through the search paths, so "doudou.mp3" is found in sound/.
//
// The player's three switches (music, effects, vibration) are loaded at
// start by LocalManager::readLocal, before any sound plays; their setters
// neither play, stop nor save anything.
#include <string>

class SoundManager {
 public:
  static SoundManager* getInstance();
  virtual ~SoundManager() = default;

  virtual bool getSoundFlag() const { return _soundFlag; }
  virtual void setSoundFlag(bool on) { _soundFlag = on; }
  virtual bool getSoundEffectFlag() const { return _effectOn; }
  virtual void setSoundEffectFlag(bool on) { _effectOn = on; }
  virtual bool getSoundZhenFlag() const { return _soundZhenFlag; }
  virtual void setSoundZhenFlag(bool on) { _soundZhenFlag = on; }

  // Plays `file` once when effects are on; returns the effect id, or 0 when
  // nothing played (effects off).
  virtual unsigned playEffect(const std::string& file);
  // The standard button tap of every screen and popup.
  virtual unsigned playClickToolDouDou();
  // Ends every effect, looping ones included.
  virtual void stopAllEffect();

  bool getEffectOn() const { return _effectOn; }

  // Starts `file` as the looping background music, replacing any; silent
  // while music is off.
  virtual void playBgSound(const std::string& file);
  // Mutes and unmutes the music around a rewarded video or an interstitial;
  // with music off nothing changes.
  virtual void stopBgSoundAD();
  virtual void playBgSoundAD();

 private:
  SoundManager() = default;
  bool _soundFlag = true;
  bool _effectOn = true;
  bool _soundZhenFlag = true;
};
