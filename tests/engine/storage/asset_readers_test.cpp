// Every reader of a baked asset opens its file through SDL's reader; each must read a real file and refuse,
// with an error and without a crash, the file missing, a folder in its place, an empty file and one cut
// short.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/gl/image.h"
#include "engine/render/shader.h"
#include "engine/storage/file_bytes.h"
#include "engine/text/font_library.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"
#include "tests/engine/gl/headless.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

namespace fs = std::filesystem;

// What a reader said of a file: nothing when it read it whole, else its error.
using Verdict = std::optional<std::string>;

// Turns a reader that throws into a Verdict. Only exceptions derived from std::exception are
// caught; anything else would escape and fail the test.
Verdict Thrown(const std::function<void()>& read) {
    try {
        read();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

Verdict ReadImage(const std::string& path) {
    return Thrown([&] { LoadPng(path); });
}

// Asks for the program as well as the load, so that a source the driver turns down counts as
// refused.
Verdict ReadShader(const std::string& path) {
    Testing::SharedGl();  // a cut-short source is refused by the driver
    return Thrown([&] { Shader::Load("Readers/Shader", path)->Program(); });
}

// Renders a glyph instead of only opening the font, so the outline data has to be usable too. The
// same file serves for both of the library's paths.
Verdict ReadFont(const std::string& path) {
    return Thrown([&] {
        FontLibrary fonts(path, path);
        fonts.At(FontStyle::Regular, 24).Render(U'W');
    });
}

Verdict ReadSound(const std::string& path) {
    // Set before the device is made, so that SDL picks its dummy driver and the test needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioDevice device;
    Testing::LogCapture log;
    if (AudioClip::Load(device, path) != nullptr) return std::nullopt;
    return log.Lines().empty() ? std::string("refused without a word") : log.Lines().back().Text;
}

// Every picture to the end, and the header agreeing with them.
Verdict ReadClip(const std::string& path) {
    VideoDecoder decoder;
    Verdict error;
    decoder.ErrorReceived = [&](const std::string& message) { error = message; };
    decoder.SetClip(path);
    decoder.Play();
    std::int64_t last = -1;
    // Bounds the wait, so a decoder that stalls ends the loop and is then reported by the picture
    // count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!error && decoder.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Moves playback on by a fifteenth of a second per call, however little real time has
        // passed.
        decoder.Update(1.0 / 15);
        // Keeps the highest picture number seen, so a later, lower value from Frame() cannot hide
        // how far playback got.
        last = std::max(last, decoder.Frame());
    }
    if (error) return error;
    const std::uint64_t frames = VideoClip::Load(path)->FrameCount;
    // Picture numbers start at 0, so a clip of 12 must end with last at 11. If nothing was shown,
    // last is still -1 and the count comes out as 0.
    if (frames == 0 || last + 1 != static_cast<std::int64_t>(frames))
        return path + " showed " + std::to_string(last + 1) + " pictures of " + std::to_string(frames);
    return std::nullopt;
}

struct Reader {
    const char* Name;
    fs::path Source;  // a real file the reader takes
    Verdict (*Read)(const std::string& path);
};

// Must stay above Readers, whose initialisers use it: globals in one source file are initialised
// from top to bottom.
const fs::path Assets = OMBREL_ASSET_DIR;

const Reader Readers[] = {
    {"image", Assets / "sprites" / "stone_attack_0.png", ReadImage},
    {"shader", Assets / "shaders" / "stone_face.glsl", ReadShader},
    {"clip", Assets / "clips" / "boss_reader_attack.webm", ReadClip},
    {"font", Assets / "fonts" / "DejaVuSans.ttf", ReadFont},
    {"sound", Assets / "sounds" / "stone_moved.wav", ReadSound},
};

// Each reader gets a folder of its own and must accept an exact copy of its source before the four
// bad variants are tried. Without that first check, a reader that refused everything would pass.
TEST(AssetReaders, EachReadsItsFileWholeAndRefusesOneMissingAFolderEmptyOrCutShort) {
    const Testing::TempFolder temp;
    for (const Reader& reader : Readers) {
        SCOPED_TRACE(reader.Name);
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(reader.Source.string());
        ASSERT_TRUE(bytes && !bytes->empty()) << reader.Source;
        const fs::path folder = temp.Path() / reader.Name;
        // Makes the reader's folder as well, which write below relies on. The inner folder stands
        // where a file is expected and is not empty itself.
        fs::create_directories(folder / "in_place_of_a_file" / "inside");
        // Writes the first size bytes of the real file: all of them for the whole copy, none for
        // the empty one, half for the one cut short. The temporary stream closes at the end of its
        // statement, so the file is complete before its path is returned.
        const auto write = [&](const char* name, std::size_t size) {
            const fs::path path = folder / name;
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(size));
            return path;
        };
        EXPECT_EQ(reader.Read(write("whole", bytes->size()).string()), std::nullopt);

        struct Bad {
            const char* Name;
            fs::path Path;
            // Asked of the missing file and the folder only; for bad contents any error text that
            // is not empty will do.
            bool Named;  // whether the error must name the file
        };
        const Bad bad[] = {
            {.Name = "missing", .Path = folder / "missing", .Named = true},
            {.Name = "folder", .Path = folder / "in_place_of_a_file", .Named = true},
            {.Name = "empty", .Path = write("empty", 0), .Named = false},
            {.Name = "cut short", .Path = write("cut_short", bytes->size() / 2), .Named = false},
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.Name);
            const Verdict verdict = reader.Read(b.Path.string());
            // Has to be an ASSERT, since the lines below look inside the verdict.
            ASSERT_TRUE(verdict.has_value()) << "read as if whole";
            EXPECT_FALSE(verdict->empty());
            if (b.Named) {
                EXPECT_NE(verdict->find(b.Path.string()), std::string::npos) << *verdict;
            }
        }
    }
}

}  // namespace
}  // namespace Ombrel::Engine
