#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Ombrel::Bake {

// Encodes 16-bit mono PCM as Ogg Vorbis: the music, which as WAV would be most of the game's assets.
// The same samples give the same bytes on every bake: a fixed stream serial, and Vorbis puts no clock
// in a file. Decoded, the stream holds exactly as many samples as went in, so a loop stays a loop.
// Throws std::runtime_error when the encoder refuses the rate.
std::vector<std::uint8_t> OggVorbisBytes(std::span<const std::int16_t> samples, int rate);

}  // namespace Ombrel::Bake
