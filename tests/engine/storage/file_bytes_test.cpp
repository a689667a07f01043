/*
 * Checks that ReadFileBytes returns a file's bytes unchanged, and nullopt for a missing path or a
 * folder.
 */
#include "engine/storage/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

TEST(ReadFileBytes, GivesEveryByteOrNothing) {
    Testing::TempFolder temp;
    // Zeros at the start and in the middle would cut the result short if it were handled as a C
    // string.
    const std::vector<std::uint8_t> binary{0, 255, 13, 10, 0, 26, 7};
    std::ofstream(temp.Path() / "binary", std::ios::binary)
        .write(reinterpret_cast<const char*>(binary.data()), static_cast<std::streamsize>(binary.size()));
    std::ofstream(temp.Path() / "empty").close();

    EXPECT_EQ(ReadFileBytes((temp.Path() / "binary").string()), binary);
    // An empty file is a success with no bytes, not a failure.
    EXPECT_EQ(ReadFileBytes((temp.Path() / "empty").string()), std::vector<std::uint8_t>{});
    EXPECT_EQ(ReadFileBytes((temp.Path() / "absent").string()), std::nullopt);
    EXPECT_EQ(ReadFileBytes(temp.Path().string()), std::nullopt) << "a folder is no file";
}

}  // namespace
}  // namespace Ombrel::Engine
