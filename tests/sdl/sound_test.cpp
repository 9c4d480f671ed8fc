// Sounds with buffers of their own taken in turn, music by name, and a silent start without
// an audio device.
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
// taken again plays from the start, un-paused. The first play, before any frame is shown, opens
// the audio device itself.
TEST_F(SoundTest, EachPlayTakesTheSoundsNextBufferInTurn) {
  const std::string tone = SaveWav("tone.wav", 2.0);
  const int three = LoadSoundFile(tone.c_str(), 3, -1);
  const int two = LoadSoundFile(tone.c_str(), 2, -1);
  const char* expected[] = {"10000", "01000", "00100", "10000", "00010", "00001", "00010"};
  const int played[] = {three, three, three, three, two, two, two};
  for (int i = 0; i < 7; ++i) {
    PlaySoundHandle(played[i], 1, 1);
    ASSERT_EQ(Mix_AllocateChannels(-1), 5);
    EXPECT_EQ(Sounding(5), expected[i]) << "play " << i;
    Mix_Pause(-1);
  }
}

// Sounds loaded before the device opens get their channels when it does; those loaded after, at
// their load.
TEST_F(SoundTest, BuffersPerSoundAreOneToTen) {
  const std::string tone = SaveWav("tone.wav", 0.1);
  LoadSoundFile(tone.c_str(), 0, -1);
  PresentFrame();
  EXPECT_EQ(Mix_AllocateChannels(-1), 1);
  LoadSoundFile(tone.c_str(), 25, -1);
  EXPECT_EQ(Mix_AllocateChannels(-1), 11);
}

// The window's first frame comes before the audio device: opening it takes longer than drawing the
// title. It opens once that frame is shown.
TEST_F(SoundTest, TheAudioDeviceOpensOnceTheFirstFrameIsShown) {
  const std::string tone = SaveWav("tone.wav", 0.5);
  const int sound = LoadSoundFile(tone.c_str(), 1, -1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  PresentFrame();
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
  PlaySoundHandle(sound, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundTest, FailedLoadGivesAHandleThatPlaysNothing) {
  const int sound = LoadSoundFile(PathOf("missing.wav").c_str(), 3, -1);
  EXPECT_EQ(sound, -1);
  PlaySoundHandle(sound, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A file that does not start as a sound the mixer reads gets no handle, as a missing one; one that
// does is decoded by its first play at the latest, and one that starts as a sound and then cannot
// be decoded has its handle and plays nothing.
TEST_F(SoundTest, OnlyAFileThatStartsAsASoundGetsAHandle) {
  const std::string text = PathOf("notes.wav");
  std::ofstream(text, std::ios::binary) << "these are not the samples of a sound";
  EXPECT_EQ(LoadSoundFile(text.c_str(), 1, -1), -1);
  const std::string cut = PathOf("cut.wav");
  const char riff[] = "RIFF\x24\x00\x00\x00WAVEfmt ";
  std::ofstream(cut, std::ios::binary).write(riff, sizeof riff - 1);
  const int broken = LoadSoundFile(cut.c_str(), 1, -1);
  const std::string tone = SaveWav("tone.wav", 0.5);
  const int good = LoadSoundFile(tone.c_str(), 1, -1);
  ASSERT_GE(broken, 0);
  EXPECT_EQ(good, broken + 1);
  PlaySoundHandle(broken, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  PlaySoundHandle(good, 1, 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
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

// The title's music is asked for before its picture is shown, and starts once it is: the picture
// comes first. A music asked for before that and replaced never starts.
TEST_F(SoundTest, MusicAskedForBeforeTheFirstFrameStartsOnceItIsShown) {
  const std::string tune = SaveWav("tune.wav", 2.0);
  const std::string other = SaveWav("other.wav", 2.0);
  PlayMusicFile(other.c_str(), 3);
  PlayMusicFile(tune.c_str(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  PresentFrame();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  PlayMusicFile(PathOf("missing.mp3").c_str(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "after the first frame a music starts at once, or stops the one before";
}

TEST_F(SoundTest, MusicReplacesTheMusicBeforeIt) {
  PresentFrame();
  const std::string tune = SaveWav("tune.wav", 2.0);
  PlayMusicFile(tune.c_str(), 3);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  PlayMusicFile(PathOf("missing.mp3").c_str(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// The volume as the mixer has it, for sounds and for music: the same for both, else -1.
int Volume() {
  const int sounds = Mix_MasterVolume(-1);
  return sounds == Mix_VolumeMusic(-1) ? sounds : -1;
}

int Level(int percent) { return percent * MIX_MAX_VOLUME / 100; }

struct VolumeCase {
  std::vector<std::string> words;  // on the command line
  struct Press {
    SDL_Scancode key;
    int volume_after;  // percent
  };
  int volume_at_start;
  std::vector<Press> presses;
};

class VolumeTest : public BackendTest, public ::testing::WithParamInterface<VolumeCase> {
 protected:
  std::vector<std::string> CommandLine() const override { return GetParam().words; }
};

// M mutes and unmutes everything; - and = (and the keypad's - and +) step the volume by tenths,
// sounds and music alike, unmuting; --volume and --mute set it at start.
TEST_P(VolumeTest, KeysStepTheVolumeOfSoundsAndMusicAlike) {
  const VolumeCase& c = GetParam();
  PresentFrame();  // the audio device opens
  EXPECT_EQ(Volume(), Level(c.volume_at_start));
  for (const VolumeCase::Press& press : c.presses) {
    SCOPED_TRACE(std::string("after ") + SDL_GetScancodeName(press.key));
    TapKey(press.key);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(Volume(), Level(press.volume_after));
  }
  // The next music keeps the volume.
  const std::string tune = SaveWav("tune.wav", 0.5);
  PlayMusicFile(tune.c_str(), 3);
  EXPECT_EQ(Mix_VolumeMusic(-1), Level(c.presses.empty() ? c.volume_at_start : c.presses.back().volume_after));
}

constexpr SDL_Scancode kMinus = SDL_SCANCODE_MINUS;
constexpr SDL_Scancode kEquals = SDL_SCANCODE_EQUALS;
constexpr SDL_Scancode kM = SDL_SCANCODE_M;

INSTANTIATE_TEST_SUITE_P(
    Keys, VolumeTest,
    ::testing::Values(VolumeCase{{},
                                 100,
                                 {{kMinus, 90},
                                  {kMinus, 80},
                                  {SDL_SCANCODE_KP_MINUS, 70},
                                  {kEquals, 80},
                                  {SDL_SCANCODE_KP_PLUS, 90},
                                  {kEquals, 100},
                                  {kEquals, 100}}},
                      VolumeCase{
                          {}, 100, {{kM, 0}, {kM, 100}, {kMinus, 90}, {kM, 0}, {kMinus, 80}, {kM, 0}, {kEquals, 90}}},
                      VolumeCase{{},
                                 100,
                                 {{kMinus, 90},
                                  {kMinus, 80},
                                  {kMinus, 70},
                                  {kMinus, 60},
                                  {kMinus, 50},
                                  {kMinus, 40},
                                  {kMinus, 30},
                                  {kMinus, 20},
                                  {kMinus, 10},
                                  {kMinus, 0},
                                  {kMinus, 0},
                                  {kEquals, 10}}},
                      VolumeCase{{"--volume", "35"}, 35, {{kEquals, 40}, {kMinus, 30}, {kM, 0}, {kM, 30}}},
                      VolumeCase{{"--volume=35"}, 35, {{kMinus, 30}}}, VolumeCase{{"--mute"}, 0, {{kM, 100}}},
                      VolumeCase{{"--mute", "--volume", "0"}, 0, {{kM, 0}, {kEquals, 10}}}));

TEST_F(SoundTest, AHeldVolumeKeyGoesOnStepping) {
  PresentFrame();
  PushKey(SDL_SCANCODE_MINUS, true);
  for (int i = 0; i < 3; ++i) PushKey(SDL_SCANCODE_MINUS, true, KMOD_NONE, true);
  PushKey(SDL_SCANCODE_MINUS, false);
  PumpMessages();
  EXPECT_EQ(Volume(), Level(60));
  PushKey(SDL_SCANCODE_M, true);
  PushKey(SDL_SCANCODE_M, true, KMOD_NONE, true);
  PumpMessages();
  EXPECT_EQ(Volume(), 0) << "M held down mutes once";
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

// SDL's ALSA driver starts, but no device opens: its configuration names none.
class NoDeviceTest : public BackendTest {
 protected:
  void SetUp() override {
    for (const char* name : {"SDL_AUDIODRIVER", "ALSA_CONFIG_PATH"}) {
      const char* value = std::getenv(name);
      previous_.emplace_back(name, value ? value : "");
    }
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "volukira-empty-alsa.conf";
    std::ofstream(empty) << "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", empty.c_str(), 1);
    BackendTest::SetUp();
  }
  void TearDown() override {
    BackendTest::TearDown();
    for (const auto& [name, value] : previous_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> previous_;
};

// Left running, SDL's ALSA device watcher would read the list of devices every five seconds
// in the middle of play; it is stopped once the first frame has been shown.
TEST_F(NoDeviceTest, TheUnusedAudioIsQuitOnceTheFirstFrameIsShown) {
  const std::string tone = SaveWav("tone.wav", 0.1);
  EXPECT_EQ(LoadSoundFile(tone.c_str(), 3, -1), 0);
  PlaySoundHandle(0, 1, 1);  // tries the device: plays nothing, and does not fail
  ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio should have started without a device";
  PresentFrame();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  PlaySoundHandle(0, 1, 1);
}

}  // namespace
}  // namespace backend_test
