/*
 * Checks the order, removal and failure handling of an Event's handlers, which write to a local
 * list as they run. Raise catches and logs what a handler throws and reports it by its result,
 * while Invoke lets it out. Handlers may change the list during a raise, and the changes must not
 * disturb the handlers still to run.
 */
#include "engine/runtime/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/log/log_capture.h"

namespace Ombrel::Engine {
namespace {

using ::testing::ElementsAre;

TEST(Events, HandlersRunInOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> seen;
    EXPECT_FALSE(event);
    event.Add([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    const auto b =
        event.Add([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    EXPECT_TRUE(event.Raise(1, "x"));
    EXPECT_TRUE(event.Remove(b));
    // The id is spent after the first removal, so a second one reports false.
    EXPECT_FALSE(event.Remove(b));
    event.Raise(2, "y");
    EXPECT_THAT(seen, ElementsAre("a1x", "b1x", "a2y"));
    // Set replaces every handler: the raise below adds one entry to the three already seen, not
    // two.
    event.Set([&](int, const std::string&) { seen.push_back("only"); });
    event.Raise(3, "z");
    EXPECT_EQ(seen.back(), "only");
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Events, GuardedRaiseLogsTheExceptionUnchangedAndSkipsTheRest) {
    Testing::LogCapture log;
    Event<> event;
    std::vector<std::string> ran;
    event.Add([&] { ran.push_back("first"); });
    // The %s would come out changed if the message were ever used as a format string.
    event.Add([] { throw std::runtime_error("handler failed: 42%s"); });
    event.Add([&] { ran.push_back("skipped"); });
    EXPECT_FALSE(event.Raise());
    EXPECT_THAT(ran, ElementsAre("first"));
    EXPECT_THAT(log.Texts(), ElementsAre("handler failed: 42%s"));

    ran.clear();
    event.Raise();
    EXPECT_THAT(ran, ElementsAre("first")) << "the next raise starts again from the first handler";
}

TEST(Events, InvokeLetsTheExceptionThrough) {
    Event<> event;
    event.Add([] { throw std::logic_error("out"); });
    EXPECT_THROW(event.Invoke(), std::logic_error);
}

TEST(Events, HandlersChangingTheListDuringARaise) {
    Event<> event;
    std::vector<std::string> ran;
    // Declared before the first handler, which captures it by reference and reads the id only when
    // it runs.
    Event<>::Id second = 0;
    event.Add([&] {
        ran.push_back("first");
        // A handler removed before its turn no longer runs, and the one added on the next line
        // does not run in this raise either.
        event.Remove(second);
        event.Add([&] { ran.push_back("added"); });
    });
    second = event.Add([&] { ran.push_back("second"); });
    event.Raise();
    EXPECT_THAT(ran, ElementsAre("first"));
    ran.clear();
    event.Clear();
    event.Add([&] {
        ran.push_back("self-removing");
        // The handler empties the list that is calling it, itself included, so the second raise
        // finds nothing to run.
        event.Clear();
    });
    event.Raise();
    event.Raise();
    EXPECT_THAT(ran, ElementsAre("self-removing"));
}

}  // namespace
}  // namespace Ombrel::Engine
