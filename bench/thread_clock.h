// This thread's CPU time, for benchmarks that time our side of a frame by hand: what a shared, loaded
// machine does meanwhile, and the driver's rasterising threads, stay out of it.
#pragma once

#include <ctime>

namespace Ombrel::Bench {

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace Ombrel::Bench
