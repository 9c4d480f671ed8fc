// Sound: WAV sounds, each with mixer channels of its own taken in turn, and one music streamed
// from its file. The audio device is opened once the first frame is shown, or by the first call
// that needs it before then (a sound played, a music that is waited for); a sound's handle is given
// at its load and its samples are decoded after the first frame is shown, or at its first play,
// whichever comes first: the window shows sooner. Without an audio device every operation does
// nothing.
// The player sets one volume for sounds and music alike, mutes, and pauses with the game.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/data_folder.h"
#include "platform/common/settings.h"
#include "platform/os/audio_quirks.h"
#include "platform/os/places.h"
#include "platform/os/sleep.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

constexpr int kMostBuffersPerSound = 10;

// A sound owns the mixer channels first_channel .. first_channel + channel_count - 1. Without
// an audio device it has no samples, but its handle all the same, so that the game's calls
// are the same with or without sound.
struct Sound {
  Mix_Chunk* chunk;  // null without an audio device, and until decoded
  int first_channel;
  int channel_count;
  int next;          // the channel that the next play takes, counted from first_channel
  std::string path;  // while its samples are still to be decoded; empty after
};

// Whether the file can be opened and starts as a sound the mixer reads: a WAV (RIFF … WAVE), an
// Ogg stream or an MP3 (a tag or a frame). Says why not, once.
bool LooksLikeASound(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");  // UTF-8 names, on every system
  if (!file) {
    Diagnose("cannot load %s: %s", path, SDL_GetError());
    return false;
  }
  unsigned char start[12] = {};
  const std::size_t read = SDL_RWread(file, start, 1, sizeof start);
  SDL_RWclose(file);
  const auto starts = [&](const char* with, std::size_t at) {
    const std::size_t length = std::strlen(with);
    return read >= at + length && std::memcmp(start + at, with, length) == 0;
  };
  const bool mpeg_frame = read >= 2 && start[0] == 0xFF && (start[1] & 0xE0) == 0xE0;
  if ((starts("RIFF", 0) && starts("WAVE", 8)) || starts("OggS", 0) || starts("ID3", 0) || mpeg_frame) return true;
  Diagnose("cannot load %s: not a WAV, Ogg or MP3 sound", path);
  return false;
}

bool audio_open = false;
// The device is still to be opened (see OpenAudio).
bool audio_to_open = false;
// No device could be opened, and the audio subsystem is still to be quit (see QuitUnusedAudio).
bool audio_unused = false;
std::vector<Sound> sounds;
int channels_owned = 0;
Mix_Music* music = nullptr;
// Music asked for before the first frame was shown starts once it is: opening a stream takes
// longer than drawing the title. Its file, or empty for none.
bool first_frame_shown = false;
std::string music_after_first_frame;
int music_after_first_frame_mode = kPlayModeOnce;

int volume = kLoudest;  // 0..100
bool muted = false;

int LoopsOf(int play_mode) { return play_mode == kPlayModeLoop ? -1 : 0; }

void ApplyVolume() {
  if (!audio_open) return;
  const int level = muted ? 0 : volume * MIX_MAX_VOLUME / kLoudest;
  Mix_MasterVolume(level);  // every channel, those allocated later too
  Mix_VolumeMusic(level);   // this music and every one after it
}

// The player's sound settings are kept for the next start, and shown for a moment.
void KeepSoundSettings() {
  const int kept_volume = volume;
  const bool kept_mute = muted;
  ChangeSettings([=](Settings& settings) {
    settings.volume = kept_volume;
    settings.mute = kept_mute;
  });
  ShowVolume(volume, muted);
}

}  // namespace

void ToggleMute() {
  muted = !muted;
  ApplyVolume();
  KeepSoundSettings();
  Inform("sound %s", muted ? "off" : "on");
}

// Steps of a tenth; a volume set between two steps goes to the next step that way. Turning the
// volume up or down also turns muted sound back on.
void StepVolume(int steps) {
  constexpr int kStep = kLoudest / 10;
  const int down_to = (volume + kStep - 1) / kStep * kStep;  // the step at or above
  volume =
      steps > 0 ? std::min(kLoudest, volume / kStep * kStep + kStep * steps) : std::max(0, down_to + kStep * steps);
  muted = false;
  ApplyVolume();
  KeepSoundSettings();
  Inform("volume %d%%", volume);
}

void PauseSound(bool paused) {
  if (!audio_open) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  SoundStandsStill(paused);
}

namespace {

// The sound's samples, decoded now if they are not yet; nothing (with one line said) where they
// cannot be.
void Decode(Sound& sound) {
  if (sound.path.empty()) return;
  WaitUntilWhole(sound.path.c_str());
  sound.chunk = Mix_LoadWAV(sound.path.c_str());
  if (!sound.chunk) Diagnose("cannot load %s: %s", sound.path.c_str(), Mix_GetError());
  sound.path.clear();
  sound.path.shrink_to_fit();
}

// Opens the audio device if it is still to be opened. Where none opens, the sounds loaded so far
// and the music waiting for the first frame are dropped: they play nothing.
void OpenAudio() {
  if (!audio_to_open) return;
  audio_to_open = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Diagnose("no audio (%s): the game runs silent", SDL_GetError());
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Diagnose("no audio device (%s): the game runs silent", SDL_GetError());
    audio_unused = true;
  } else {
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) Diagnose("no MP3 decoder: the music is silent");
    Mix_AllocateChannels(channels_owned);  // channels come with the sounds that own them
    audio_open = true;
    ApplyVolume();
    return;
  }
  for (Sound& sound : sounds) sound.path.clear();
  music_after_first_frame.clear();
}

}  // namespace

void StartMusic(const char* path, int play_mode) {
  WaitUntilWhole(path);
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  music = Mix_LoadMUS(path);
  if (!music) {
    Diagnose("cannot load %s: %s", path, Mix_GetError());
    return;
  }
  Mix_PlayMusic(music, LoopsOf(play_mode));
  while (play_mode == kPlayModeWait && Mix_PlayingMusic()) platform::SleepFor(0.001);
}

void FirstFrameShown() {
  if (first_frame_shown) return;
  first_frame_shown = true;
  OpenAudio();
  if (music_after_first_frame.empty()) return;
  const std::string path = std::move(music_after_first_frame);
  music_after_first_frame.clear();
  StartMusic(path.c_str(), music_after_first_frame_mode);
}

void FinishPendingSounds() {
  for (Sound& sound : sounds) Decode(sound);
}

bool SoundsPending() {
  return audio_to_open ||
         std::any_of(sounds.begin(), sounds.end(), [](const Sound& sound) { return !sound.path.empty(); });
}

void StartSound() {
  first_frame_shown = false;
  music_after_first_frame.clear();
  volume = CurrentSettings().volume;
  muted = CurrentSettings().mute;
  QuietSoundLibrary();
  audio_to_open = true;
}

void QuitUnusedAudio() {
  if (!audio_unused) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_unused = false;
}

void StopSound() {
  audio_to_open = false;
  QuitUnusedAudio();
  if (audio_open) {
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_HaltChannel(-1);
  }
  music = nullptr;
  for (const Sound& sound : sounds) Mix_FreeChunk(sound.chunk);
  sounds.clear();
  channels_owned = 0;
  if (!audio_open) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_open = false;
}

}  // namespace sdl_backend

namespace platform::impl {

using namespace sdl_backend;

int LoadSoundFile(const char* name, int buffer_count, int /*option: no part for a decoded sound*/) {
  const char* path = DataPath(name);
  // The handle is the same with or without an audio device, and decoded or not.
  if (!LooksLikeASound(path)) return -1;
  const int channel_count = std::clamp(buffer_count, 1, kMostBuffersPerSound);
  sounds.push_back({nullptr, channels_owned, channel_count, 0, audio_open || audio_to_open ? path : ""});
  channels_owned += channel_count;
  if (audio_open) Mix_AllocateChannels(channels_owned);
  return static_cast<int>(sounds.size()) - 1;
}

// Each play takes the sound's next channel, stopping whatever that channel still sounds, so
// a sound with three buffers overlaps itself up to three times and a fourth play cuts off
// the oldest. Every play starts from the beginning.
void PlaySoundHandle(int sound, int play_mode, int /*from_start: always 1*/) {
  if (sound < 0 || sound >= static_cast<int>(sounds.size())) return;
  OpenAudio();
  Sound& played = sounds[static_cast<std::size_t>(sound)];
  Decode(played);
  if (!played.chunk) return;
  const int channel = played.first_channel + played.next;
  played.next = (played.next + 1) % played.channel_count;
  Mix_PlayChannel(channel, played.chunk, LoopsOf(play_mode));
  while (play_mode == kPlayModeWait && Mix_Playing(channel)) platform::SleepFor(0.001);
}

// Stops and frees the music of the previous call, then streams this one from its start (before the
// first frame is shown, once it is).
void PlayMusicFile(const char* name, int play_mode) {
  if (!audio_open && !audio_to_open) return;
  const char* path = DataPath(name);
  if (!first_frame_shown && play_mode != kPlayModeWait) {
    if (audio_open) Mix_HaltMusic();
    music_after_first_frame = path;
    music_after_first_frame_mode = play_mode;
    return;
  }
  OpenAudio();
  if (!audio_open) return;
  StartMusic(path, play_mode);
}

}  // namespace platform::impl
