/*
 * Swaps SDL's process-wide log output for a function that appends to this object's list, and puts
 * the former one back on destruction. Captures that overlap must end in reverse order, or a dead
 * one's address would be reinstalled.
 */
#pragma once
// Captures the engine's log lines for the life of the object, so tests can check what was logged.

#include <SDL_log.h>

#include <string>
#include <vector>

namespace Ombrel::Engine::Testing {

class LogCapture {
  public:
    struct Line {
        SDL_LogPriority Priority;
        std::string Text;
    };

    LogCapture() {
        SDL_LogGetOutputFunction(&_previous, &_previousData);
        SDL_LogSetOutputFunction(&LogCapture::Write, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(_previous, _previousData); }
    // SDL holds this object's address, so it must stay in place.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& line : _lines) texts.push_back(line.Text);
        return texts;
    }

  private:
    // Lines are not passed on to the previous output while captured.
    static void Write(void* self, int, SDL_LogPriority priority, const char* message) {
        static_cast<LogCapture*>(self)->_lines.push_back({priority, message});
    }

    SDL_LogOutputFunction _previous = nullptr;
    void* _previousData = nullptr;
    std::vector<Line> _lines;
};

}  // namespace Ombrel::Engine::Testing
