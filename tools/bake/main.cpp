// ombrel_bake <folder>: makes every sprite, sound and clip the game loads into <folder>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "tools/bake/bake.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        // A few threads: the bake runs beside the rest of the build, which has its own jobs.
        const int threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
        const auto files = Ombrel::Bake::BakeAll(argv[1], threads);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("baked %zu assets in %.2f s\n", files.size(), took.count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bake failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
