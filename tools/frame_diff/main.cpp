// ombrel-frame-diff A.png B.png TOLERANCE: compares two frames pixel by pixel and says how many pixels
// differ in some channel by more than TOLERANCE levels (0 to 255). Exits 0 when none do, 1 when some do or
// the sizes differ, 2 on bad input. Shows that one build draws the same frames as another.
#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// One decoded frame, RGBA8, row 0 at the top.
struct Frame {
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> Pixels{nullptr, &stbi_image_free};
    int Width = 0;
    int Height = 0;
};

std::optional<Frame> Read(const char* path) {
    Frame frame;
    int channels = 0;
    frame.Pixels.reset(stbi_load(path, &frame.Width, &frame.Height, &channels, 4));
    if (!frame.Pixels) return std::nullopt;
    return frame;
}

std::optional<int> Level(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ombrel-frame-diff A.png B.png TOLERANCE\n");
        return 2;
    }
    const auto tolerance = Level(argv[3]);
    if (!tolerance) {
        std::fprintf(stderr, "the tolerance must be a level from 0 to 255: '%s'\n", argv[3]);
        return 2;
    }
    const auto a = Read(argv[1]);
    const auto b = Read(argv[2]);
    for (const auto& [frame, path] : {std::pair{&a, argv[1]}, std::pair{&b, argv[2]}}) {
        if (!*frame) {
            std::fprintf(stderr, "%s is not a readable image: %s\n", path, stbi_failure_reason());
            return 2;
        }
    }
    if (a->Width != b->Width || a->Height != b->Height) {
        std::printf("the sizes differ: %dx%d and %dx%d\n", a->Width, a->Height, b->Width, b->Height);
        return 1;
    }
    const long long pixels = static_cast<long long>(a->Width) * a->Height;
    long long over = 0;
    int largest = 0;
    for (long long i = 0; i < pixels; ++i) {
        int difference = 0;
        for (int c = 0; c < 4; ++c)
            difference =
                std::max(difference, std::abs(a->Pixels.get()[i * 4 + c] - b->Pixels.get()[i * 4 + c]));
        largest = std::max(largest, difference);
        if (difference > *tolerance) ++over;
    }
    std::printf("%lld of %lld pixels differ by more than %d (largest difference %d)\n", over, pixels,
                *tolerance, largest);
    return over == 0 ? 0 : 1;
}
