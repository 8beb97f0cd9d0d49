#pragma once
// The game's only door to the engine's AudioEngine. Names are resolved
// through the search paths, so "doudou.mp3" is found in sound/.
//
// The player's three switches (music, effects, vibration) are loaded at
// start by LocalManager::readLocal, before any sound plays; their plain
// setters neither play, stop nor save anything, while the six switch
// operations (stopSound ... playSoundZhen) act and then save all three.
//
// Music on and off changes only the background volume: the track started by
// playBgSound keeps running at volume 0 while music is off, so switching it
// on makes it audible at once where it has got to.
//
// Looping effects are remembered in start order, so a view can stop the one
// it started by name; every effect is played at pitch 1, pan 0, gain 1.
#include <string>
#include <vector>

// One running loop: the name as passed in and the id the engine gave it.
struct LOOPEFFECT {
  std::string name;
  unsigned id = 0;
};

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

  // --- effects --------------------------------------------------------------
  // Plays `file` once when effects are on; returns the effect id, or 0 when
  // nothing played (effects off).
  unsigned playEffect(const std::string& file);
  // Stops one effect; 0 and effects off do nothing.
  void stopEffect(unsigned id);
  // Every remembered loop, then every effect; the switches are not read.
  void stopAllEffect();
  // Stops the remembered loops by id, in start order, and forgets them.
  void stopAllLoopEffect();
  // Only while effects are on.
  void pauseAllEffect();
  void resumeAllEffect();
  // Plays `file` looping when effects are on and remembers it.
  void playLoopEffect(const std::string& file);
  // Stops and forgets the first loop started under exactly this name.
  void stopLoopEffect(const std::string& file);
  // At most one per `seconds`: a call while the last one's interval runs
  // plays nothing, whatever its name. The interval runs on the running
  // scene's clock.
  void playTimeEffect(const std::string& file, float seconds);
  const std::vector<LOOPEFFECT>& getLoopEffects() const { return _loops; }

  // The named one-shot presets.
  unsigned playClickToolDouDou();  // "doudou.mp3", the standard button tap
  unsigned playAddError();         // "cuowutishi.mp3", a refused action
  unsigned playAddTool();          // "daojuchuxian.mp3"
  unsigned playClickTool();        // "click_btn.mp3"

  // --- music ----------------------------------------------------------------
  // Starts `file` as the looping background track, replacing any, at volume
  // 1 with music on and 0 with music off.
  void playBgSound(const std::string& file);
  void stopBgSound();
  // Muted around a rewarded video or an interstitial; with music off nothing
  // changes, and the switch is never touched.
  void stopBgSoundAD();
  void playBgSoundAD();

  // --- the six switches -------------------------------------------------------
  void stopSound();        // music off: volume 0, the track runs on
  void playSound();        // music on: volume 1
  void stopSoundEffect();  // effects off: every effect stopped, the loops forgotten
  void playSoundEffect();  // effects on; stopped loops stay stopped
  void stopSoundZhen();    // vibration off
  void playSoundZhen();    // vibration on

  bool getEffectOn() const { return _effectOn; }

 private:
  SoundManager() = default;

  std::vector<LOOPEFFECT> _loops;
  bool _busy = false;
  bool _soundFlag = true;
  bool _effectOn = true;
  bool _soundZhenFlag = true;
};
