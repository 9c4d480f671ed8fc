/*
 * Writes mono or stereo signals as 16-bit PCM WAV files. Both public functions pass pointers to
 * their channels to one writer, which builds header and interleaved samples in memory and then
 * writes them in one go. Numbers are split into bytes by shifting, so the result does not depend
 * on the machine's byte order.
 */
#include "audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void PutSample(std::vector<char>& out, float sample) {
  // Clamping comes first, as a louder sample would not fit in 16 bits; 1.0 becomes 32767 and -1.0
  // becomes -32767.
  const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
  PutLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
}

bool WritePcm(const std::string& path, const std::vector<const synth::Signal*>& channels) {
  const std::uint32_t channel_count = static_cast<std::uint32_t>(channels.size());
  // The first channel sets the length, so there must be one, and the others must be at least as
  // long.
  const std::uint32_t frames = static_cast<std::uint32_t>(channels.front()->size());
  const std::uint32_t block = 2 * channel_count;
  const std::uint32_t data_bytes = frames * block;

  std::vector<char> out;
  out.reserve(44 + data_bytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The size leaves out the first 8 of the 44 header bytes.
  PutLittleEndian(out, 36 + data_bytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLittleEndian(out, 16, 4);  // size of the format chunk
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, channel_count, 2);
  PutLittleEndian(out, synth::kRate, 4);
  PutLittleEndian(out, synth::kRate * block, 4);
  PutLittleEndian(out, block, 2);
  PutLittleEndian(out, 16, 2);  // bits per sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLittleEndian(out, data_bytes, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (const synth::Signal* channel : channels) PutSample(out, (*channel)[i]);
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushing before the test brings out errors in buffered writes; a failed open ends up here too.
  if (!file.flush()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteWav(const std::string& path, const synth::Signal& mono) { return WritePcm(path, {&mono}); }

bool WriteWav(const std::string& path, const synth::Stereo& stereo) {
  return WritePcm(path, {&stereo.left, &stereo.right});
}
