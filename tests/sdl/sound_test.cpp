// Sounds with buffers of their own taken in turn, music by name, and a silent start without
// an audio device.
#include <SDL_mixer.h>

#include <cstdlib>

#include "backend_test.h"

namespace backend_test {
namespace {

using SoundTest = BackendTest;

// Which mixer channels are sounding and not paused, as a string of 0 and 1.
std::string Sounding(int channels) {
  std::string sounding;
  for (int channel = 0; channel < channels; ++channel) {
    sounding += Mix_Playing(channel) && !Mix_Paused(channel) ? '1' : '0';
  }
  return sounding;
}

// Each play is paused at once, so that the next play shows which buffer it took: a buffer
// taken again plays from the start, un-paused.
TEST_F(SoundTest, EachPlayTakesTheSoundsNextBufferInTurn) {
  const std::string tone = SaveWav("tone.wav", 2.0);
  const int three = LoadSoundFile(tone.c_str(), 3, -1);
  const int two = LoadSoundFile(tone.c_str(), 2, -1);
  ASSERT_EQ(Mix_AllocateChannels(-1), 5);
  const char* expected[] = {"10000", "01000", "00100", "10000", "00010", "00001", "00010"};
  const int played[] = {three, three, three, three, two, two, two};
  for (int i = 0; i < 7; ++i) {
    PlaySoundHandle(played[i], 1, 1);
    EXPECT_EQ(Sounding(5), expected[i]) << "play " << i;
    Mix_Pause(-1);
  }
}

TEST_F(SoundTest, BuffersPerSoundAreOneToTen) {
  const std::string tone = SaveWav("tone.wav", 0.1);
  LoadSoundFile(tone.c_str(), 0, -1);
  EXPECT_EQ(Mix_AllocateChannels(-1), 1);
  LoadSoundFile(tone.c_str(), 25, -1);
  EXPECT_EQ(Mix_AllocateChannels(-1), 11);
}

TEST_F(SoundTest, FailedLoadGivesAHandleThatPlaysNothing) {
  const int sound = LoadSoundFile(PathOf("missing.wav").c_str(), 3, -1);
  EXPECT_EQ(sound, -1);
  PlaySoundHandle(sound, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, AFailedLoadAfterAGoodOnePlaysNothing) {
  const std::string tone = SaveWav("tone.wav", 0.5);
  const int good = LoadSoundFile(tone.c_str(), 1, -1);
  const int failed = LoadSoundFile(PathOf("missing.wav").c_str(), 1, -1);
  ASSERT_GE(good, 0);
  PlaySoundHandle(failed, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  PlaySoundHandle(good, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundTest, MusicReplacesTheMusicBeforeIt) {
  const std::string tune = SaveWav("tune.wav", 2.0);
  PlayMusicFile(tune.c_str(), 3);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  PlayMusicFile(PathOf("missing.mp3").c_str(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// No audio device: the start succeeds and every sound operation does nothing.
class SilentTest : public BackendTest {
 protected:
  void SetUp() override {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    previous_driver_ = asked ? asked : "";
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    BackendTest::SetUp();
  }
  void TearDown() override {
    BackendTest::TearDown();
    setenv("SDL_AUDIODRIVER", previous_driver_.c_str(), 1);
  }

 private:
  std::string previous_driver_;
};

// Without sound the game gets the same handles as with it (a recorded session plays the same
// on either machine); they play nothing. A missing file still fails.
TEST_F(SilentTest, WithoutAnAudioDeviceTheGameStartsSilent) {
  const std::string tone = SaveWav("tone.wav", 0.1);
  const int first = LoadSoundFile(tone.c_str(), 3, -1);
  const int missing = LoadSoundFile(PathOf("missing.wav").c_str(), 3, -1);
  const int second = LoadSoundFile(tone.c_str(), 3, -1);
  PlaySoundHandle(first, 1, 1);
  PlaySoundHandle(second, 3, 1);
  PlayMusicFile(tone.c_str(), 3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(missing, -1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace backend_test
