#pragma once
// A demuxer that reads its file through SDL's reader (so also a clip packed inside an Android app) by a
// libav I/O context of its own, in place of libav's file opening.

#include <optional>
#include <string>

#include "engine/storage/file_source.h"
#include "engine/video/av_handles.h"

namespace Ombrel::Engine {

// An opened container: its file, the I/O over it and the format context, released in that order's
// reverse. Kept in place (not copied nor moved), as libav holds the address of its file.
class AvInput {
  public:
    // Opens `path` and reads the container's header; Format is null on a failure, which Error names.
    explicit AvInput(const std::string& path);
    AvInput(const AvInput&) = delete;
    AvInput& operator=(const AvInput&) = delete;

    // The open container, or null when the file could not be opened as one.
    AVFormatContext* Format() const { return _format.get(); }
    // Why it could not be opened; empty when open.
    const std::string& Error() const { return _error; }

  private:
    struct IoCloser {
        void operator()(AVIOContext* io) const;
    };

    std::optional<FileSource> _file;
    std::unique_ptr<AVIOContext, IoCloser> _io;
    Av::InputPtr _format;
    std::string _error;
};

}  // namespace Ombrel::Engine
