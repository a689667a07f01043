#pragma once
// A demuxer that reads its file through SDL's reader (so also a clip packed inside an Android app) by a
// libav I/O context of its own, in place of libav's file opening.

#include <optional>
#include <string>

#include "engine/storage/file_source.h"
#include "engine/video/av_handles.h"

namespace Ombrel::Engine {

// A container read through SDL: its file, the I/O over it and the format context, released in that order's
// reverse. Kept in place (not copied nor moved), as libav holds the address of its file.
class AvInput {
  public:
    // Opens `path` on the calling thread. A worker that reads the clip is handed it opened: SDL keeps an
    // error text for each thread that meets a failure, and never frees one for a thread it did not start.
    explicit AvInput(const std::string& path);
    AvInput(const AvInput&) = delete;
    AvInput& operator=(const AvInput&) = delete;

    // Reads the container's header and its streams' details through the file and picks the video stream;
    // null on a failure, which Error says in full: the file cannot be opened, its streams cannot be read,
    // or it has no video.
    AVStream* OpenVideo();

    // The open container, or null before its header is read or when it cannot be.
    AVFormatContext* Format() const { return _format.get(); }
    // Why the clip could not be opened; empty otherwise.
    const std::string& Error() const { return _error; }

  private:
    // Reads the container's header; false on a failure, which _error names.
    bool ReadHeader();

    struct IoCloser {
        void operator()(AVIOContext* io) const;
    };

    std::optional<FileSource> _file;
    std::unique_ptr<AVIOContext, IoCloser> _io;
    Av::InputPtr _format;
    std::string _path;
    std::string _error;
};

}  // namespace Ombrel::Engine
