#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace Ombrel::Engine {

// The sample layout a stream decodes to: the mixer's own, so the mixer plays its bytes as they are.
struct SampleFormat {
    int Rate = 48000;
    std::uint16_t Format = 0;  // an SDL audio format
    int Channels = 2;
};

// An Ogg Vorbis file decoded a block at a time on a worker into a small ring that the audio thread
// reads, so a long piece of music costs a fraction of a second of samples in memory instead of all of
// them. A looping stream starts again at the file's first sample, exactly as a whole decode played
// in a loop would. Reading never waits or allocates: what is not decoded yet reads as silence.
class MusicStream {
  public:
    // Starts decoding `file` (its encoded bytes) from its beginning into `format`.
    MusicStream(std::shared_ptr<const std::vector<std::uint8_t>> file, const SampleFormat& format, bool loop);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Copies the next decoded bytes into `out`, as many as are ready; gives their count. Safe on the
    // audio thread, alongside the worker.
    std::size_t Read(std::span<std::uint8_t> out);
    // Whether a stream that does not loop has been read to its end (or its file broke off).
    bool Ended() const;

    // The length in seconds of an Ogg Vorbis file, or nullopt when the bytes are not one.
    static std::optional<double> Probe(std::span<const std::uint8_t> file);

  private:
    struct Decoder;
    // What one step of decoding did.
    enum class Step { Moved, Full, Done };
    Step DecodeStep();
    void Decode(const std::stop_token& stop);
    std::size_t Free() const;
    void Push(std::span<const std::uint8_t> bytes);

    std::shared_ptr<const std::vector<std::uint8_t>> _file;
    std::unique_ptr<Decoder> _decoder;  // the worker's alone once it runs
    std::vector<std::uint8_t> _ring;
    // Bytes written and read since the start; the ring holds the difference.
    std::atomic<std::size_t> _written{0}, _read{0};
    std::atomic<bool> _finished{false};
    // The worker rests on these while the ring is full, and wakes at once when it is told to stop.
    std::mutex _restLock;
    std::condition_variable_any _rest;
    std::jthread _worker;  // last: stopped and joined before the rest goes
};

}  // namespace Ombrel::Engine
