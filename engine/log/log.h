#pragma once
// The engine's log: lines on stderr through SDL's log (the platform log on Android). The game writes
// its own "[Ombrel] " prefix; the engine logs its own failures plainly.

#include <exception>
#include <string_view>

namespace Ombrel::Engine::Log {

// A line of each level on the platform's log.
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// The exception's own message, unchanged, as an error line.
void Exception(const std::exception& error);
// For a catch (...): the message of a std::exception, or a plain note for anything else.
void Exception(std::exception_ptr error);

}  // namespace Ombrel::Engine::Log
