#include "engine/video/av_input.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <span>

namespace Ombrel::Engine {

namespace {

// libav's read buffer: a few packets of the game's clips at a time.
constexpr int BufferBytes = 32 * 1024;

int ReadPacket(void* opaque, std::uint8_t* into, int size) {
    auto& file = *static_cast<FileSource*>(opaque);
    const std::size_t got = file.Read(std::span(into, static_cast<std::size_t>(size)));
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<FileSource*>(opaque);
    // Asked for the size, libav wants it without a move; the size was known at opening.
    if (whence & AVSEEK_SIZE) return file.Size();
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            return file.Seek(offset, FileSource::From::Start);
        case SEEK_CUR:
            return file.Seek(offset, FileSource::From::Current);
        case SEEK_END:
            return file.Seek(offset, FileSource::From::End);
        default:
            return AVERROR(EINVAL);
    }
}

}  // namespace

void AvInput::IoCloser::operator()(AVIOContext* io) const {
    // libav may have replaced the buffer it was given: free the one it holds now.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

AvInput::AvInput(const std::string& path) : _file(FileSource::Open(path)), _path(path) {
    if (!_file) _error = SDL_GetError();
}

bool AvInput::ReadHeader() {
    if (!_file) return false;
    if (_format) return true;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(BufferBytes));
    if (buffer == nullptr) {
        _error = Av::ErrorText(AVERROR(ENOMEM));
        return false;
    }
    _io.reset(avio_alloc_context(buffer, BufferBytes, 0, &*_file, ReadPacket, nullptr, SeekTo));
    if (!_io) {
        av_free(buffer);
        _error = Av::ErrorText(AVERROR(ENOMEM));
        return false;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
        _error = Av::ErrorText(AVERROR(ENOMEM));
        return false;
    }
    format->pb = _io.get();
    // On a failure libav frees the context itself (not the I/O, which stays ours).
    if (const int r = avformat_open_input(&format, _path.c_str(), nullptr, nullptr); r < 0) {
        _error = Av::ErrorText(r);
        return false;
    }
    _format.reset(format);
    return true;
}

AVStream* AvInput::OpenVideo() {
    if (!ReadHeader()) {
        _error = "cannot open " + _path + ": " + _error;
        return nullptr;
    }
    if (const int r = avformat_find_stream_info(_format.get(), nullptr); r < 0) {
        _error = "cannot read " + _path + ": " + Av::ErrorText(r);
        return nullptr;
    }
    const int index = av_find_best_stream(_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        _error = _path + " has no video";
        return nullptr;
    }
    return _format->streams[index];
}

}  // namespace Ombrel::Engine
