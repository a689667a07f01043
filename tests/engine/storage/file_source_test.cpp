/*
 * Checks that FileSource opens only real files, reports their size, and seeks and reads as a
 * demuxer needs. One open file serves all the cases, so its position carries over from each to the
 * next.
 */
#include "engine/storage/file_source.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

// The demuxer reads clips through these calls: each origin of a seek, and reads that run into the end.
TEST(FileSource, SeeksFromEachOriginAndReadsShortAtTheEnd) {
    const Testing::TempFolder temp;
    const auto path = temp.Path() / "digits";
    std::ofstream(path, std::ios::binary) << "0123456789";
    std::optional<FileSource> file = FileSource::Open(path.string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 10);

    struct Case {
        std::int64_t Offset;
        FileSource::From From;
        std::int64_t Position;
        const char* Next;  // the bytes read from there, at most three
    };
    // Order matters: the second case counts from where the first read stopped. That read took
    // three bytes from 4 and ended at 7, so an offset of -5 lands on 2.
    const Case cases[] = {
        {.Offset = 4, .From = FileSource::From::Start, .Position = 4, .Next = "456"},
        {.Offset = -5, .From = FileSource::From::Current, .Position = 2, .Next = "234"},
        {.Offset = -2, .From = FileSource::From::End, .Position = 8, .Next = "89"},
        {.Offset = 0, .From = FileSource::From::End, .Position = 10, .Next = ""},
        {.Offset = -10, .From = FileSource::From::End, .Position = 0, .Next = "012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        EXPECT_EQ(file->Seek(c.Offset, c.From), c.Position);
        std::array<std::uint8_t, 3> bytes{};
        const std::size_t got = file->Read(bytes);
        // Compares only the bytes Read reports. From position 8 of 10 that is two of the three
        // asked for, and at the end it is none.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got)), c.Next);
    }
    EXPECT_FALSE(FileSource::Open((temp.Path() / "absent").string()));
    EXPECT_FALSE(FileSource::Open(temp.Path().string())) << "a folder is no file";
}

}  // namespace
}  // namespace Ombrel::Engine
