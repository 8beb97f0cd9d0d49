/*
 * Drives the process-wide AudioEngine through its background track and its effects and checks what
 * it records: names, resolved paths, states, volumes and log lines, not sound itself. The tests
 * share that one engine, so the fixture resets it before and after each of them and lends it a
 * resolver into a temporary folder. Playing an effect resolves its name, keeps a record and hands
 * back an id, which later calls use to stop, pause, resume or look up that effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

// A sound folder with a few (empty) files and a resolver into it, the way the
// game points the engine at FileUtils.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("kvt_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sound");
    // Each file holds one zero byte: enough to exist for the lookup, but with no audio in it and
    // so no duration that would end a track.
    for (const char* name : {"sound/bg.mp3", "sound/boss.mp3", "click.mp3", "drop.mp3"})
      std::ofstream(dir_ / name).put('\0');
    audio().reset();
    audio().setPathResolver([this](const std::string& name) { return (dir_ / name).string(); });
  }
  void TearDown() override {
    // The resolver from SetUp captures this and the engine outlives the fixture, so it must be
    // dropped here, before the fixture and its dir_ are gone.
    audio().setPathResolver(nullptr);
    audio().reset();
    fs::remove_all(dir_);
  }
  static AudioEngine& audio() { return AudioEngine::getInstance(); }

  fs::path dir_;
};

TEST_F(AudioTest, BackgroundTrackReplacesStopsAndKeepsItsName) {
  audio().playBackgroundMusic("sound/bg.mp3", true);
  EXPECT_EQ(audio().getBackgroundMusic(), "sound/bg.mp3");
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_TRUE(audio().isBackgroundMusicLooping());

  audio().playBackgroundMusic("sound/boss.mp3", false);
  EXPECT_EQ(audio().getBackgroundMusic(), "sound/boss.mp3");
  EXPECT_FALSE(audio().isBackgroundMusicLooping());
  EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "no duration: a one-shot track keeps playing";

  audio().pauseBackgroundMusic();
  EXPECT_EQ(audio().getBackgroundMusicState(), AudioState::Paused);
  audio().resumeBackgroundMusic();
  EXPECT_EQ(audio().getBackgroundMusicState(), AudioState::Playing);

  audio().stopBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // Stopping ends the sound but not the name, so a caller can still ask which track was last.
  EXPECT_EQ(audio().getBackgroundMusic(), "sound/boss.mp3");
  audio().pauseBackgroundMusic();
  audio().resumeBackgroundMusic();
  EXPECT_EQ(audio().getBackgroundMusicState(), AudioState::Stopped) << "only a paused track resumes";
}

TEST_F(AudioTest, VolumeIsClampedAndOutlivesTheTrack) {
  // NaN needs its own case: it compares false with both bounds, so a clamp made of plain
  // comparisons could let it through. It must come out as 0.
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    audio().setBackgroundMusicVolume(c.in);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), c.out) << c.in;
  }
  audio().setBackgroundMusicVolume(0.4f);
  audio().playBackgroundMusic("sound/bg.mp3");
  audio().stopBackgroundMusic();
  audio().playBackgroundMusic("sound/boss.mp3");
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.4f);
}

TEST_F(AudioTest, EffectStatesFollowTheCalls) {
  const unsigned a = audio().playEffect("click.mp3");
  const unsigned b = audio().playEffect("drop.mp3", true, 1.5f, -0.5f, 0.5f);
  const unsigned c = audio().playEffect("click.mp3");
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);

  const EffectRecord* rb = audio().getEffect(b);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->file, "drop.mp3");
  EXPECT_EQ(rb->path, (dir_ / "drop.mp3").string());
  EXPECT_TRUE(rb->loop);
  EXPECT_EQ(rb->pitch, 1.5f);
  EXPECT_EQ(rb->pan, -0.5f);
  EXPECT_EQ(rb->gain, 0.5f);
  EXPECT_FALSE(audio().getEffect(a)->loop);

  // 0 means "not played" to the game: it must never touch a real effect.
  audio().stopEffect(0);
  audio().pauseEffect(0);
  audio().stopEffect(9999);
  EXPECT_EQ(audio().getPlayingEffects(), (std::vector<unsigned>{a, b, c}));
  EXPECT_EQ(audio().getEffect(0), nullptr);
  EXPECT_EQ(audio().getEffectState(9999), AudioState::Stopped);

  audio().stopEffect(a);
  audio().pauseEffect(c);
  audio().resumeEffect(a);  // stopped stays stopped
  EXPECT_EQ(audio().getEffectState(a), AudioState::Stopped);
  EXPECT_EQ(audio().getEffectState(c), AudioState::Paused);

  audio().pauseAllEffects();
  EXPECT_EQ(audio().getEffectState(b), AudioState::Paused);
  EXPECT_EQ(audio().getEffectState(a), AudioState::Stopped);
  // Resumes c as well, though it was paused by its own call before pauseAllEffects; a was stopped
  // and stays so.
  audio().resumeAllEffects();
  EXPECT_EQ(audio().getPlayingEffects(), (std::vector<unsigned>{b, c}));

  audio().stopAllEffects();
  EXPECT_TRUE(audio().getPlayingEffects().empty());
  ASSERT_EQ(audio().getEffects().size(), 3u) << "the log keeps stopped effects";
  EXPECT_EQ(audio().getEffects()[2].id, c);
}

TEST_F(AudioTest, MissingFilesAreLoggedAndRecordedAsWhatWouldPlay) {
  LogCapture logged;
  // A missing file still gets a real id, since 0 would tell the game that nothing was played; the
  // empty path in the record is what gives it away.
  const unsigned id = audio().playEffect("nope.mp3", true);
  EXPECT_NE(id, 0u);
  audio().playBackgroundMusic("sound/nope.mp3");
  EXPECT_TRUE(logged.contains("nope.mp3"));
  EXPECT_TRUE(logged.contains("sound/nope.mp3"));
  ASSERT_EQ(audio().getEffects().size(), 1u);
  EXPECT_EQ(audio().getEffect(id)->path, "");
  EXPECT_TRUE(audio().getEffect(id)->loop);
  EXPECT_EQ(audio().missingFiles(), (std::vector<std::string>{"nope.mp3", "sound/nope.mp3"}));
  EXPECT_EQ(audio().getBackgroundMusic(), "sound/nope.mp3");
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_EQ(audio().playEffect(""), 0u);
}

// A sound that is not there is looked up and reported the first time only:
// a campaign plays the same few dozen names tens of thousands of times.
TEST_F(AudioTest, EachNameIsLookedUpAndReportedOnce) {
  int lookups = 0;
  audio().setPathResolver([&](const std::string& name) {
    ++lookups;
    return (dir_ / name).string();
  });
  LogCapture logged;
  for (int i = 0; i < 1000; ++i) {
    audio().playEffect("nope.mp3");
    audio().playEffect("click.mp3");
  }
  // Two lookups for 2000 plays: one for the name that is found and one for the name that is not,
  // so both outcomes are remembered.
  EXPECT_EQ(lookups, 2);
  EXPECT_EQ(logged.lines().size(), 1u);
  EXPECT_EQ(audio().missingFiles(), (std::vector<std::string>{"nope.mp3"}));
  EXPECT_EQ(audio().getEffect(audio().playEffect("click.mp3"))->path, (dir_ / "click.mp3").string());
  EXPECT_EQ(audio().getEffect(audio().playEffect("nope.mp3"))->path, "");
}

// A long run keeps a bounded record: the recent effects and every loop that
// still sounds, which its id still stops.
TEST_F(AudioTest, TheRecordStaysBoundedAndKeepsLoopsThatSound) {
  const unsigned loop = audio().playEffect("drop.mp3", true);
  const unsigned stoppedLoop = audio().playEffect("drop.mp3", true);
  audio().stopEffect(stoppedLoop);
  unsigned last = 0;
  for (int i = 0; i < 100000; ++i) last = audio().playEffect("click.mp3");
  // Of 100002 effects started, fewer than 10000 stay on record, so a caller must expect getEffect
  // to give null for an old id.
  EXPECT_LT(audio().getEffects().size(), 10000u);
  EXPECT_EQ(audio().getEffects().back().id, last);
  EXPECT_EQ(audio().getEffectState(last), AudioState::Playing);
  // Being a loop is not enough to be kept: this one was stopped, so its record goes like that of
  // any old effect.
  EXPECT_EQ(audio().getEffect(stoppedLoop), nullptr);
  ASSERT_NE(audio().getEffect(loop), nullptr);
  EXPECT_EQ(audio().getPlayingEffects().front(), loop);
  audio().stopEffect(loop);
  EXPECT_EQ(audio().getEffectState(loop), AudioState::Stopped);
  // Ids go on counting, each naming its own effect.
  const unsigned next = audio().playEffect("drop.mp3");
  // After a reset ids start at 1, so the loops are 1 and 2, the clicks run from 3 to 100002 and
  // this one is 100003; dropping records does not bring old ids round again.
  EXPECT_EQ(next, last + 1);
  EXPECT_EQ(audio().getEffect(next)->file, "drop.mp3");
}

TEST_F(AudioTest, ResolverResultMustExist) {
  // A lookup that hands the name back when it finds nothing still counts as missing.
  audio().setPathResolver([](const std::string& name) { return name; });
  // The bare name is now tried against the working directory, so the check holds only while no
  // click.mp3 lies there.
  audio().playEffect("click.mp3");
  audio().setPathResolver([](const std::string&) { return std::string(); });
  audio().playEffect("click.mp3");
  // The default takes the name as a path.
  audio().setPathResolver(nullptr);
  audio().playEffect((dir_ / "click.mp3").string());
  audio().playEffect((dir_ / "sound").string());  // a folder is not a sound
  // click.mp3 counts twice and the folder once: a new resolver makes a known name be looked up
  // afresh, and the list does not merge the repeat.
  EXPECT_EQ(audio().missingFiles().size(), 3u);
  ASSERT_EQ(audio().getEffects().size(), 4u);
  EXPECT_NE(audio().getEffects()[2].path, "");
}

TEST_F(AudioTest, ResetStartsOverAndKeepsTheResolver) {
  audio().playBackgroundMusic("sound/bg.mp3");
  audio().setBackgroundMusicVolume(0.2f);
  audio().playEffect("click.mp3");
  audio().playEffect("nope.mp3");
  audio().reset();
  EXPECT_EQ(audio().getBackgroundMusic(), "");
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
  EXPECT_TRUE(audio().getEffects().empty());
  EXPECT_TRUE(audio().missingFiles().empty());
  // Numbering starts over as well, so an id kept from before a reset may name a different effect
  // afterwards.
  EXPECT_EQ(audio().playEffect("click.mp3"), 1u);
}

}  // namespace
