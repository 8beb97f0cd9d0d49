// SoundManager: the three switches and what they save, the loop list, the
// throttled effect, and the music mute around a rewarded video; read back
// from the headless audio engine's state and the settings store.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kvt/audio/AudioEngine.h"
#include "kvt/io/Settings.h"
#include "shell/SoundManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

AudioEngine& audio() { return AudioEngine::getInstance(); }

// Absent keys read back as whichever default is asked for.
bool isStored(const std::string& key) {
  Settings& s = Settings::getInstance();
  return s.getBoolForKey(key, true) == s.getBoolForKey(key, false);
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);  // no consent view and its sound
    ASSERT_TRUE(h.boot());
    audio().reset();
  }
  GameHarness h;
  SoundManager* sound = SoundManager::getInstance();
};

struct SwitchCase {
  const char* name;
  std::function<void(SoundManager*)> op;
  bool music, effects, vibration;
  float volume;  // the track's volume afterwards
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switches : public Sound, public ::testing::WithParamInterface<SwitchCase> {};

// Each switch saves all three flags at once; only the music ones touch the
// volume, and the track keeps running either way.
TEST_P(Switches, ActThenSaveAllThree) {
  const SwitchCase& c = GetParam();
  sound->playBgSound("sound/bg.mp3");
  c.op(sound);
  EXPECT_EQ(sound->getSoundFlag(), c.music);
  EXPECT_EQ(sound->getSoundEffectFlag(), c.effects);
  EXPECT_EQ(sound->getSoundZhenFlag(), c.vibration);
  Settings& s = Settings::getInstance();
  for (const char* key : {"sound_flag", "soundeffect_flag", "soundzhen_flag"}) EXPECT_TRUE(isStored(key)) << key;
  EXPECT_EQ(s.getBoolForKey("sound_flag", !c.music), c.music);
  EXPECT_EQ(s.getBoolForKey("soundeffect_flag", !c.effects), c.effects);
  EXPECT_EQ(s.getBoolForKey("soundzhen_flag", !c.vibration), c.vibration);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.volume);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    All, Switches,
    ::testing::Values(SwitchCase{"stopSound", [](SoundManager* s) { s->stopSound(); }, false, true, true, 0},
                      SwitchCase{"playSound",
                                 [](SoundManager* s) {
                                   s->stopSound();
                                   s->playSound();
                                 },
                                 true, true, true, 1},
                      SwitchCase{"stopSoundEffect", [](SoundManager* s) { s->stopSoundEffect(); }, true, false, true,
                                 1},
                      SwitchCase{"playSoundEffect",
                                 [](SoundManager* s) {
                                   s->stopSoundEffect();
                                   s->playSoundEffect();
                                 },
                                 true, true, true, 1},
                      SwitchCase{"stopSoundZhen", [](SoundManager* s) { s->stopSoundZhen(); }, true, true, false, 1},
                      SwitchCase{"playSoundZhen",
                                 [](SoundManager* s) {
                                   s->stopSoundZhen();
                                   s->playSoundZhen();
                                 },
                                 true, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sound, PlainSettersNeitherActNorSave) {
  sound->playBgSound("sound/bg.mp3");
  sound->setSoundFlag(false);
  sound->setSoundEffectFlag(false);
  sound->setSoundZhenFlag(false);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
  for (const char* key : {"sound_flag", "soundeffect_flag", "soundzhen_flag"}) EXPECT_FALSE(isStored(key)) << key;
}

TEST_F(Sound, MusicOffStartsTheTrackSilentAndMusicOnMakesItAudible) {
  sound->stopSound();
  sound->playBgSound("sound/bg.mp3");
  EXPECT_EQ(audio().getBackgroundMusic(), "sound/bg.mp3");
  EXPECT_TRUE(audio().isBackgroundMusicLooping());
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0);
  sound->playSound();
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(Sound, EffectsOffPlayNothing) {
  sound->stopSoundEffect();
  EXPECT_EQ(sound->playEffect("doudou.mp3"), 0u);
  EXPECT_EQ(sound->playClickToolDouDou(), 0u);
  sound->playLoopEffect("zhizuo.mp3");
  EXPECT_TRUE(sound->getLoopEffects().empty());
  EXPECT_TRUE(audio().getEffects().empty());
}

TEST_F(Sound, PresetsPlayTheirFilesOnceAtUnitPitchPanAndGain) {
  // Lambdas, not member pointers: GCC's UBSan build mis-dispatches tables of
  // member pointers.
  const std::pair<std::function<unsigned()>, const char*> presets[] = {
      {[this] { return sound->playClickToolDouDou(); }, "doudou.mp3"},
      {[this] { return sound->playAddError(); }, "cuowutishi.mp3"},
      {[this] { return sound->playAddTool(); }, "daojuchuxian.mp3"},
      {[this] { return sound->playClickTool(); }, "click_btn.mp3"}};
  for (const auto& [play, file] : presets) {
    const EffectRecord* e = audio().getEffect(play());
    ASSERT_NE(e, nullptr) << file;
    EXPECT_EQ(e->file, file);
    EXPECT_FALSE(e->loop);
    EXPECT_EQ(e->pitch, 1.0f);
    EXPECT_EQ(e->pan, 0.0f);
    EXPECT_EQ(e->gain, 1.0f);
  }
}

TEST_F(Sound, LoopsOfOneNameStopInStartOrder) {
  sound->playLoopEffect("chi.mp3");
  sound->playLoopEffect("tang.mp3");
  sound->playLoopEffect("chi.mp3");
  ASSERT_EQ(sound->getLoopEffects().size(), 3u);
  const unsigned first = sound->getLoopEffects()[0].id;
  const unsigned soup = sound->getLoopEffects()[1].id;
  const unsigned second = sound->getLoopEffects()[2].id;
  EXPECT_TRUE(audio().getEffect(first)->loop);

  sound->stopLoopEffect("chi.mp3");
  EXPECT_EQ(audio().getEffectState(first), AudioState::Stopped);
  EXPECT_EQ(audio().getEffectState(second), AudioState::Playing);
  ASSERT_EQ(sound->getLoopEffects().size(), 2u);
  EXPECT_EQ(sound->getLoopEffects()[0].id, soup);  // the others keep their order

  sound->stopLoopEffect("chi.mp3");
  EXPECT_EQ(audio().getEffectState(second), AudioState::Stopped);
  sound->stopLoopEffect("CHI.mp3");  // exact names only; an unknown one is ignored
  EXPECT_EQ(audio().getEffectState(soup), AudioState::Playing);
}

TEST_F(Sound, StopAllEffectStopsLoopsAndOneShotsAndForgetsTheLoops) {
  sound->playLoopEffect("chi.mp3");
  const unsigned once = sound->playEffect("doudou.mp3");
  sound->stopAllEffect();
  EXPECT_TRUE(sound->getLoopEffects().empty());
  EXPECT_TRUE(audio().getPlayingEffects().empty());
  EXPECT_EQ(audio().getEffectState(once), AudioState::Stopped);
}

// Effects off stops a running loop and forgets it: effects on again does not
// bring it back.
TEST_F(Sound, EffectsOffEndsLoopsForGood) {
  sound->playLoopEffect("chi.mp3");
  const unsigned loop = sound->getLoopEffects()[0].id;
  sound->stopSoundEffect();
  EXPECT_EQ(audio().getEffectState(loop), AudioState::Stopped);
  EXPECT_TRUE(sound->getLoopEffects().empty());
  sound->playSoundEffect();
  EXPECT_TRUE(audio().getPlayingEffects().empty());
}

TEST_F(Sound, StopEffectAndPausingFollowTheEffectsSwitch) {
  const unsigned id = sound->playEffect("doudou.mp3");
  sound->stopEffect(0);
  EXPECT_EQ(audio().getEffectState(id), AudioState::Playing);
  sound->pauseAllEffect();
  EXPECT_EQ(audio().getEffectState(id), AudioState::Paused);
  sound->resumeAllEffect();
  EXPECT_EQ(audio().getEffectState(id), AudioState::Playing);

  sound->setSoundEffectFlag(false);  // off without the switch's stop-all
  sound->pauseAllEffect();
  sound->stopEffect(id);
  EXPECT_EQ(audio().getEffectState(id), AudioState::Playing);
  sound->setSoundEffectFlag(true);
  sound->stopEffect(id);
  EXPECT_EQ(audio().getEffectState(id), AudioState::Stopped);
}

TEST_F(Sound, TimedEffectPlaysAtMostOncePerInterval) {
  sound->playTimeEffect("doudou.mp3", 1.0f);
  sound->playTimeEffect("cuowutishi.mp3", 1.0f);  // whatever its name
  ASSERT_EQ(audio().getEffects().size(), 1u);
  h.advance(0.9);
  sound->playTimeEffect("doudou.mp3", 1.0f);
  EXPECT_EQ(audio().getEffects().size(), 1u);
  h.advance(0.2);
  sound->playTimeEffect("cuowutishi.mp3", 1.0f);
  ASSERT_EQ(audio().getEffects().size(), 2u);
  EXPECT_EQ(audio().getEffects()[1].file, "cuowutishi.mp3");
}

// With effects off the timed effect is silent but still holds its interval.
TEST_F(Sound, TimedEffectWithEffectsOffStillHoldsItsInterval) {
  sound->setSoundEffectFlag(false);
  sound->playTimeEffect("doudou.mp3", 1.0f);
  sound->setSoundEffectFlag(true);
  sound->playTimeEffect("doudou.mp3", 1.0f);
  EXPECT_TRUE(audio().getEffects().empty());
}

struct AdCase {
  bool music;
  float mutedVolume, unmutedVolume;
};

class AdMute : public Sound, public ::testing::WithParamInterface<AdCase> {};

// The mute changes only the volume, and only with music on; the switch is
// neither changed nor saved.
TEST_P(AdMute, MutesAndUnmutesOnlyWithMusicOn) {
  const AdCase& c = GetParam();
  sound->setSoundFlag(c.music);
  sound->playBgSound("sound/bg.mp3");
  sound->stopBgSoundAD();
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.mutedVolume);
  sound->playBgSoundAD();
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.unmutedVolume);
  EXPECT_EQ(sound->getSoundFlag(), c.music);
  EXPECT_FALSE(isStored("sound_flag"));
}

INSTANTIATE_TEST_SUITE_P(Both, AdMute, ::testing::Values(AdCase{true, 0, 1}, AdCase{false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.music ? "MusicOn" : "MusicOff"); });

// A rewarded video whose close never comes (or whose Java method is missing)
// leaves the music muted; the next screen's track must be audible again.
TEST_F(Sound, TheNextTrackUndoesAMuteWhoseCloseNeverCame) {
  sound->playBgSound("sound/bg.mp3");
  sound->stopBgSoundAD();
  ASSERT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0);
  sound->playBgSound("sound/bg.mp3");
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
  EXPECT_TRUE(sound->getSoundFlag());
}

}  // namespace
