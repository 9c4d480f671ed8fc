// The game's sounds and music, checked as the game loads and plays them through SDL_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;  // the mixer's, as the game opens it
constexpr double kFullScale = 32768.0;

using Samples = std::vector<std::int16_t>;

double Level(std::int16_t sample) { return std::abs(sample) / kFullScale; }

double PeakLevel(const Samples& samples) {
  double peak = 0.0;
  for (std::int16_t s : samples) peak = std::max(peak, Level(s));
  return peak;
}

double RmsLevel(Samples::const_iterator begin, Samples::const_iterator end) {
  double sum = 0.0;
  for (auto it = begin; it != end; ++it) sum += Level(*it) * Level(*it);
  return std::sqrt(sum / static_cast<double>(end - begin));
}

// The mixer opened at 44.1 kHz, 16-bit stereo, on SDL's dummy audio driver.
class OpenMixer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  // The whole file as the mixer decodes it, in the mixer's format.
  static Samples Decoded(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
      ADD_FAILURE() << path << ": " << Mix_GetError();
      return {};
    }
    const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    Samples samples(first, first + chunk->alen / sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return samples;
  }
};

// ---------------------------------------------------------------- sounds

struct SoundCase {
  const char* path;
  double max_seconds;
};

void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.path; }

const SoundCase kSounds[] = {
    {"file/jump2.wav", 0.5}, {"file/get.wav", 0.8},  {"file/hit.wav", 0.5},
    {"file/miss.wav", 1.5},  {"file/bane.wav", 0.8}, {"file/death.wav", 2.0},
};

class SoundFile : public OpenMixer, public testing::WithParamInterface<SoundCase> {
 protected:
  // The file's samples as stored, with its format.
  Samples Stored(SDL_AudioSpec& layout) {
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(GetParam().path, &layout, &buffer, &bytes) == nullptr) {
      ADD_FAILURE() << GetParam().path << ": " << SDL_GetError();
      return {};
    }
    const auto* first = reinterpret_cast<const std::int16_t*>(buffer);
    Samples samples(first, first + bytes / sizeof(std::int16_t));
    SDL_FreeWAV(buffer);
    return samples;
  }
};

TEST_P(SoundFile, IsShort16BitPcmAt44100Hz) {
  SDL_AudioSpec layout{};
  const Samples samples = Stored(layout);
  EXPECT_EQ(layout.format, AUDIO_S16LSB);
  EXPECT_EQ(layout.freq, kRate);
  ASSERT_GE(layout.channels, 1);
  const double seconds = static_cast<double>(samples.size()) / layout.channels / kRate;
  EXPECT_GT(seconds, 0.1);
  EXPECT_LE(seconds, GetParam().max_seconds);
}

TEST_P(SoundFile, LoadsAsAGameSound) {
  Mix_Chunk* chunk = Mix_LoadWAV(GetParam().path);
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  EXPECT_GT(chunk->alen, 0u);
  Mix_FreeChunk(chunk);
}

// Several sounds play at once over the music: each peaks well below full scale, and none is
// so quiet that it is lost.
TEST_P(SoundFile, PeaksBelowFullScaleWithoutOffset) {
  SDL_AudioSpec layout{};
  const Samples samples = Stored(layout);
  ASSERT_FALSE(samples.empty());
  EXPECT_LT(PeakLevel(samples), 0.8);
  EXPECT_GT(PeakLevel(samples), 0.25);
  double sum = 0.0;
  for (std::int16_t s : samples) sum += s / kFullScale;
  EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 0.002) << "DC offset";
}

// A sound that starts or stops away from zero clicks.
TEST_P(SoundFile, StartsAndEndsInSilence) {
  SDL_AudioSpec layout{};
  const Samples samples = Stored(layout);
  ASSERT_GT(samples.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_LT(Level(samples[i]), 0.01) << "sample " << i;
    EXPECT_LT(Level(samples[samples.size() - 1 - i]), 0.01) << i << " samples before the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Game, SoundFile, testing::ValuesIn(kSounds), [](const auto& info) {
  const std::string path = info.param.path;
  return path.substr(5, path.find('.') - 5);
});

// ---------------------------------------------------------------- music

struct MusicCase {
  const char* path;
  double min_seconds;
  double max_seconds;
};

void PrintTo(const MusicCase& music, std::ostream* out) { *out << music.path; }

const MusicCase kMusic[] = {
    {"file/bgm.mp3", 60.0, 120.0},
    {"file/title.mp3", 15.0, 25.0},
    {"file/cleared.mp3", 10.0, 20.0},
};

class MusicFile : public OpenMixer, public testing::WithParamInterface<MusicCase> {};

TEST_P(MusicFile, PlaysAsMp3OfItsLength) {
  Mix_Music* music = Mix_LoadMUS(GetParam().path);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
  EXPECT_GE(Mix_MusicDuration(music), GetParam().min_seconds);
  EXPECT_LE(Mix_MusicDuration(music), GetParam().max_seconds);
  Mix_FreeMusic(music);
}

// The sounds of play come on top of the music: it keeps below them.
TEST_P(MusicFile, LeavesRoomForTheSounds) {
  const Samples samples = Decoded(GetParam().path);
  ASSERT_FALSE(samples.empty());
  EXPECT_LT(PeakLevel(samples), 0.71);
  EXPECT_GT(PeakLevel(samples), 0.25);
  EXPECT_GT(RmsLevel(samples.begin(), samples.end()), 0.03);
}

INSTANTIATE_TEST_SUITE_P(Game, MusicFile, testing::ValuesIn(kMusic), [](const auto& info) {
  const std::string path = info.param.path;
  return path.substr(5, path.find('.') - 5);
});

// ---------------------------------------------------------------- the loop of the music of play

constexpr const char* kLoopingMusic = "file/bgm.mp3";

class MusicOfPlay : public OpenMixer {};

// An MP3 encoder adds silence before and after the music; unless the decoder drops it again, it
// is heard as a gap every time the loop comes round.
TEST_F(MusicOfPlay, HasNoSilenceAtItsEnds) {
  const Samples samples = Decoded(kLoopingMusic);
  const std::size_t ten_ms = kRate / 100 * kChannels;
  ASSERT_GT(samples.size(), 2 * ten_ms);
  EXPECT_GT(RmsLevel(samples.begin(), samples.begin() + ten_ms), 0.01);
  EXPECT_GT(RmsLevel(samples.end() - ten_ms, samples.end()), 0.01);
}

// What the mixer plays when it comes round: its output, recorded after the mix.
struct Recording {
  std::mutex mutex;
  Samples samples;
  std::size_t wanted = 0;

  static void Record(void* self, Uint8* stream, int bytes) {
    auto* recording = static_cast<Recording*>(self);
    const auto* first = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard<std::mutex> lock(recording->mutex);
    if (recording->samples.size() < recording->wanted) {
      recording->samples.insert(recording->samples.end(), first, first + bytes / sizeof(std::int16_t));
    }
  }
  bool Full() {
    std::lock_guard<std::mutex> lock(mutex);
    return samples.size() >= wanted;
  }
};

// Played in a loop as the game plays it, the last frame of the music is followed at once by its
// first: the frames around the loop point are exactly those of the end and the start.
TEST_F(MusicOfPlay, ComesRoundSeamlessly) {
  const Samples whole = Decoded(kLoopingMusic);
  Mix_Music* music = Mix_LoadMUS(kLoopingMusic);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  ASSERT_GT(whole.size(), static_cast<std::size_t>(kRate * kChannels));

  Recording recording;
  recording.wanted = kRate * 3 / 2 * kChannels;  // from a second before the loop point to half a second after
  ASSERT_EQ(Mix_FadeInMusicPos(music, -1, 0, Mix_MusicDuration(music) - 1.0), 0) << Mix_GetError();
  Mix_SetPostMix(Recording::Record, &recording);
  for (int waited = 0; waited < 10000 && !recording.Full(); waited += 10) SDL_Delay(10);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_FreeMusic(music);
  ASSERT_TRUE(recording.Full()) << "the mixer did not play";

  // Where the start of the music comes round in the recording.
  const Samples& heard = recording.samples;
  const std::size_t match = 64 * kChannels;
  const auto start = std::search(heard.begin(), heard.end(), whole.begin(), whole.begin() + match);
  ASSERT_NE(start, heard.end()) << "the start of the music never came round";
  const std::size_t before = static_cast<std::size_t>(start - heard.begin());
  ASSERT_EQ(before % kChannels, 0u);
  ASSERT_GT(before, 0u) << "the recording began too late to hear the end";
  EXPECT_TRUE(std::equal(heard.begin(), start, whole.end() - static_cast<std::ptrdiff_t>(before)))
      << "the frames before the loop point are not the end of the music";
  EXPECT_TRUE(std::equal(start, heard.end(), whole.begin())) << "the frames after the loop point are not its start";
}

}  // namespace
