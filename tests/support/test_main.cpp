// The main of every test binary. A binary runs its tests (all, or one shard's) in one process (loading the
// GL, media and sanitizer libraries once, not once per test). With OMBREL_TEST_OUTCOMES naming a folder, each
// test's outcome is written there in a file named after the test, which the test's own CTest case reads
// ("passed", "skipped", or "failed" and the failures); the run then exits 0 once every outcome is written, so
// a failed test fails its own case and no other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// The file a test's outcome is kept in; a '/' of a parameterised name cannot be in a file name.
std::string OutcomeFileName(const ::testing::TestInfo& test) {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (char& c : name)
        if (c == '/') c = '%';
    return name;
}

class OutcomeFiles : public ::testing::EmptyTestEventListener {
  public:
    explicit OutcomeFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

  private:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& result = *test.result();
        std::string text = result.Skipped() ? "skipped\n" : result.Failed() ? "failed\n" : "passed\n";
        for (int i = 0; i < result.total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result.GetTestPartResult(i);
            if (part.type() == ::testing::TestPartResult::kSuccess) continue;
            text += std::string(part.file_name() ? part.file_name() : "unknown file") + ":" +
                    std::to_string(part.line_number()) + ": " + part.message() + "\n";
        }
        std::ofstream(_folder / OutcomeFileName(test), std::ios::trunc) << text;
    }

    std::filesystem::path _folder;
};

bool IsDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // A death test's child process runs one test for its parent and must not touch the outcomes;
    // its flag is gone from argv once Google Test has read it.
    const bool deathTestChild = IsDeathTestChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const char* outcomes = std::getenv("OMBREL_TEST_OUTCOMES");
    if (outcomes == nullptr || *outcomes == '\0' || deathTestChild) return RUN_ALL_TESTS();

    // Outcomes of an earlier run must never stand in for tests this run did not reach.
    const std::filesystem::path folder(outcomes);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OutcomeFiles(folder));
    // Each failure is its own case's to report; the run itself failed only when it could not run.
    [[maybe_unused]] const int failed = RUN_ALL_TESTS();
    return 0;
}
