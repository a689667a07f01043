#pragma once
// Waiting in tests for work on another thread (a decoder, the audio device): poll a condition against a
// deadline rather than sleep for a guessed time, which is slow when it is long and flaky when it is short.

#include <chrono>
#include <thread>

namespace Ombrel::Testing {

// Polls done() every millisecond until it holds; false when it still does not after five seconds.
template <class Done>
bool Eventually(Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Ombrel::Testing
