// What a frame asks of the GL driver, seen by swapping the engine's entry points for counting ones:
// the CPU this thread spends inside the driver's heavy calls (drawing, uploads, clears, waits), which
// is Mesa's work done in the caller's thread and not ours, the draw calls and the bytes uploaded. The
// cheap state calls stay in our share. Install after the GL context is made (loading the entry points
// again undoes it).
#pragma once

#include <cstdint>
#include <type_traits>

#include "bench/thread_clock.h"
#include "engine/gl/gl_api.h"

namespace Ombrel::Bench {

// Running totals since the probe was installed; read them before and after what is measured.
struct GlCallTotals {
    double DriverSeconds = 0;
    std::uint64_t DrawCalls = 0;
    std::uint64_t UploadedBytes = 0;
};

inline GlCallTotals GlCalls;

namespace detail {

inline std::uint64_t PixelBytes(GLsizei width, GLsizei height, GLenum format) {
    const std::uint64_t channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_RG ? 2 : 1;
    return static_cast<std::uint64_t>(width > 0 ? width : 0) *
           static_cast<std::uint64_t>(height > 0 ? height : 0) * channels;
}

template <auto& Slot, class F = std::remove_cvref_t<decltype(Slot)>>
struct TimedCall;
template <auto& Slot, class R, class... Args>
struct TimedCall<Slot, R (*)(Args...)> {
    static inline R (*Real)(Args...) = nullptr;
    // Counts what the call draws or uploads; nothing when unset.
    static inline void (*Note)(Args...) = nullptr;
    static R Call(Args... args) {
        if (Note) Note(args...);
        const double start = ThreadSeconds();
        if constexpr (std::is_void_v<R>) {
            Real(args...);
            GlCalls.DriverSeconds += ThreadSeconds() - start;
        } else {
            R result = Real(args...);
            GlCalls.DriverSeconds += ThreadSeconds() - start;
            return result;
        }
    }
    static void Install(void (*note)(Args...) = nullptr) {
        if (Slot != &Call) Real = Slot;
        Slot = &Call;
        Note = note;
    }
};

}  // namespace detail

// Swaps in the counting entry points for the heavy calls.
inline void ProbeGlCalls() {
    namespace Gl = Engine::Gl;
    detail::TimedCall<Gl::DrawElements>::Install(
        [](GLenum, GLsizei, GLenum, const void*) { ++GlCalls.DrawCalls; });
    detail::TimedCall<Gl::BufferData>::Install([](GLenum, GLsizeiptr size, const void* data, GLenum) {
        if (data) GlCalls.UploadedBytes += static_cast<std::uint64_t>(size);
    });
    detail::TimedCall<Gl::BufferSubData>::Install([](GLenum, GLintptr, GLsizeiptr size, const void*) {
        GlCalls.UploadedBytes += static_cast<std::uint64_t>(size);
    });
    detail::TimedCall<Gl::TexImage2D>::Install(
        [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum format, GLenum, const void* data) {
            if (data) GlCalls.UploadedBytes += detail::PixelBytes(w, h, format);
        });
    detail::TimedCall<Gl::TexSubImage2D>::Install(
        [](GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum format, GLenum, const void*) {
            GlCalls.UploadedBytes += detail::PixelBytes(w, h, format);
        });
    detail::TimedCall<Gl::Clear>::Install();
    detail::TimedCall<Gl::BlitFramebuffer>::Install();
    detail::TimedCall<Gl::ReadPixels>::Install();
    detail::TimedCall<Gl::Finish>::Install();
}

}  // namespace Ombrel::Bench
