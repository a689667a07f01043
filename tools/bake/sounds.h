#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Ombrel::Bake {

// Every sound is baked at the device's rate, mono, so nothing is resampled when it plays.
inline constexpr int SampleRate = 48000;

// Writes 16-bit mono PCM as a WAV file; throws std::runtime_error when it cannot be written.
void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int rate = SampleRate);
// The same file's bytes, for sounds made in memory.
std::vector<std::uint8_t> WavBytes(std::span<const std::int16_t> samples, int rate = SampleRate);
// Writes a sound file's bytes; throws std::runtime_error when they cannot be written.
void WriteSoundFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The board's sound cues, one short synthesised sound each, in the order of the cue slots.
extern const std::array<std::string_view, 32> CueNames;
std::vector<std::int16_t> Cue(std::string_view name);

// The music: three seamless loops (the title piece, the board piece and the ambient bed under it),
// baked as Ogg Vorbis.
extern const std::array<std::string_view, 3> MusicNames;
std::vector<std::int16_t> Music(std::string_view name);

}  // namespace Ombrel::Bake
