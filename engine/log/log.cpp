#include "engine/log/log.h"

#include <SDL_log.h>

#include <string>

namespace Ombrel::Engine::Log {
namespace {

void Write(SDL_LogPriority priority, std::string_view message) {
    // SDL takes a format string; the message goes in as an argument so a '%' in it stays text.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(message.size()),
                   message.data());
}

}  // namespace

void Info(std::string_view message) {
    Write(SDL_LOG_PRIORITY_INFO, message);
}
void Warning(std::string_view message) {
    Write(SDL_LOG_PRIORITY_WARN, message);
}
void Error(std::string_view message) {
    Write(SDL_LOG_PRIORITY_ERROR, message);
}
void Exception(const std::exception& error) {
    Write(SDL_LOG_PRIORITY_ERROR, error.what());
}

void Exception(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Error("An exception that is not a std::exception was thrown.");
    }
}

}  // namespace Ombrel::Engine::Log
