#include "engine/audio/music_stream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Ombrel::Engine {

namespace {

// About two thirds of a second of 48 kHz stereo: far more than one device buffer, far less than a piece.
constexpr std::size_t RingBytes = 1 << 17;
constexpr std::size_t BlockBytes = 8192;
// About a tenth of a second: several device buffers.
constexpr std::size_t StartBytes = 16384;
// How long the worker rests when the ring is full; a device buffer lasts about twice that.
constexpr auto Rest = std::chrono::milliseconds(10);

// The vorbis reader over bytes held in memory.
struct MemoryFile {
    std::span<const std::uint8_t> Bytes;
    std::size_t At = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    const std::size_t bytes = std::min(size * count, file.Bytes.size() - file.At);
    std::memcpy(out, file.Bytes.data() + file.At, bytes);
    file.At += bytes;
    return size ? bytes / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file.Bytes.size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.At)
                                                  : size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    file.At = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->At);
}

constexpr ov_callbacks MemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

// An open vorbis file over memory; closed with it.
struct VorbisFile {
    explicit VorbisFile(std::span<const std::uint8_t> bytes) : Source{bytes} {
        Open = ov_open_callbacks(&Source, &File, nullptr, 0, MemoryCallbacks) == 0;
    }
    ~VorbisFile() {
        if (Open) ov_clear(&File);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    MemoryFile Source;
    OggVorbis_File File{};
    bool Open = false;
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

}  // namespace

// What only the worker touches: the vorbis file, the converter to the mixer's format, one block.
struct MusicStream::Decoder {
    Decoder(std::span<const std::uint8_t> bytes, const SampleFormat& format, bool loop)
        : FrameBytes(
              static_cast<std::size_t>(std::max(SDL_AUDIO_BITSIZE(format.Format) / 8 * format.Channels, 1))),
          Vorbis(bytes),
          Loop(loop) {
        if (!Vorbis.Open) return;
        const vorbis_info* info = ov_info(&Vorbis.File, -1);
        if (!info) return;
        Converter.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                           static_cast<int>(info->rate), format.Format,
                                           static_cast<Uint8>(format.Channels), format.Rate));
    }

    // The converter hands out whole output frames only; a 5.1 frame of 16 bits is 12 bytes.
    const std::size_t FrameBytes;

    VorbisFile Vorbis;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> Converter;
    bool Loop;
    bool AtEnd = false;
    std::vector<std::uint8_t> Block = std::vector<std::uint8_t>(BlockBytes);
};

MusicStream::MusicStream(std::shared_ptr<const std::vector<std::uint8_t>> file, const SampleFormat& format,
                         bool loop)
    : _file(std::move(file)), _decoder(std::make_unique<Decoder>(*_file, format, loop)), _ring(RingBytes) {
    // The first device buffers decoded here, so the piece starts at once rather than after a silence.
    Step step = Step::Moved;
    while (_written.load(std::memory_order_relaxed) < StartBytes && step == Step::Moved) step = DecodeStep();
    if (step == Step::Done)
        _finished.store(true, std::memory_order_release);
    else
        _worker = std::jthread([this](const std::stop_token& stop) { Decode(stop); });
}

MusicStream::~MusicStream() = default;

std::optional<double> MusicStream::Probe(std::span<const std::uint8_t> file) {
    VorbisFile vorbis(file);
    if (!vorbis.Open) return std::nullopt;
    const double length = ov_time_total(&vorbis.File, -1);
    return length >= 0 ? std::optional(length) : std::nullopt;
}

std::size_t MusicStream::Free() const {
    return _ring.size() - (_written.load(std::memory_order_relaxed) - _read.load(std::memory_order_acquire));
}

void MusicStream::Push(std::span<const std::uint8_t> bytes) {
    const std::size_t at = _written.load(std::memory_order_relaxed) % _ring.size();
    const std::size_t first = std::min(bytes.size(), _ring.size() - at);
    std::memcpy(_ring.data() + at, bytes.data(), first);
    std::memcpy(_ring.data(), bytes.data() + first, bytes.size() - first);
    _written.fetch_add(bytes.size(), std::memory_order_release);
}

std::size_t MusicStream::Read(std::span<std::uint8_t> out) {
    const std::size_t from = _read.load(std::memory_order_relaxed);
    const std::size_t bytes = std::min(out.size(), _written.load(std::memory_order_acquire) - from);
    const std::size_t at = from % _ring.size();
    const std::size_t first = std::min(bytes, _ring.size() - at);
    std::memcpy(out.data(), _ring.data() + at, first);
    std::memcpy(out.data() + first, _ring.data(), bytes - first);
    _read.store(from + bytes, std::memory_order_release);
    return bytes;
}

bool MusicStream::Ended() const {
    return _finished.load(std::memory_order_acquire) &&
           _read.load(std::memory_order_relaxed) == _written.load(std::memory_order_acquire);
}

MusicStream::Step MusicStream::DecodeStep() {
    Decoder& d = *_decoder;
    if (!d.Converter) return Step::Done;
    // Whole frames only: the converter gives what it holds in multiples of the output frame.
    const int ready = SDL_AudioStreamAvailable(d.Converter.get());
    if (ready > 0) {
        const auto room =
            static_cast<int>(std::min<std::size_t>(Free(), d.Block.size()) / d.FrameBytes * d.FrameBytes);
        const int got =
            room > 0 ? SDL_AudioStreamGet(d.Converter.get(), d.Block.data(), std::min(ready, room)) : 0;
        if (got <= 0) return Step::Full;
        Push({d.Block.data(), static_cast<std::size_t>(got)});
        return Step::Moved;
    }
    if (d.AtEnd) {
        if (!d.Loop) return Step::Done;
        // A fresh converter state at the seam, as at the file's start, so every loop plays the same samples.
        SDL_AudioStreamClear(d.Converter.get());
        if (ov_pcm_seek(&d.Vorbis.File, 0) != 0) return Step::Done;
        d.AtEnd = false;
        return Step::Moved;
    }
    int section = 0;
    const long decoded =
        ov_read(&d.Vorbis.File, reinterpret_cast<char*>(d.Block.data()), static_cast<int>(d.Block.size()),
                SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (decoded == OV_HOLE) return Step::Moved;
    if (decoded > 0 && SDL_AudioStreamPut(d.Converter.get(), d.Block.data(), static_cast<int>(decoded)) == 0)
        return Step::Moved;
    // The end of the file, or a fault in it: what the converter still holds plays out first.
    SDL_AudioStreamFlush(d.Converter.get());
    d.AtEnd = true;
    if (decoded < 0) d.Loop = false;
    return Step::Moved;
}

void MusicStream::Decode(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        const Step step = DecodeStep();
        if (step == Step::Done) break;
        if (step == Step::Full) {
            std::unique_lock lock(_restLock);
            _rest.wait_for(lock, stop, Rest, [] { return false; });
        }
    }
    _finished.store(true, std::memory_order_release);
}

}  // namespace Ombrel::Engine
