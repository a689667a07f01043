/*
 * Checks that a Subscription owns its handler's place in an Event: destroying, cancelling or
 * assigning over it removes the handler, and moving it passes that duty on. Either side may go
 * first, the event or the subscription. Assign gives a component's callback field the same
 * lifetime rule.
 */
#include "engine/runtime/subscription.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/world.h"

namespace Ombrel::Engine {
namespace {

// Only the first Raise is heard, so the sum stays at 2; a handler left behind would make it 7.
TEST(Subscriptions, TakeTheirHandlerAwayWhenTheyGoFirst) {
    Event<int> event;
    int heard = 0;
    {
        const Subscription kept = event.Subscribe([&](int n) { heard += n; });
        event.Raise(2);
        EXPECT_TRUE(kept);
    }
    event.Raise(5);
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(event.Empty());
}

TEST(Subscriptions, OutliveTheirEventSafely) {
    int heard = 0;
    Subscription kept;
    {
        Event<> event;
        kept = event.Subscribe([&] { ++heard; });
        event.Raise();
    }
    kept.Cancel();
    EXPECT_FALSE(kept);
    EXPECT_EQ(heard, 1);
}

TEST(Subscriptions, MovedOnesRemoveTheHandlerOnceFromWhereverTheyEnd) {
    Event<> event;
    int first = 0, second = 0;
    // Held in an optional so that the moved-from subscription can be destroyed early, while the
    // event still has the handler.
    std::optional<Subscription> from(event.Subscribe([&] { ++first; }));
    Subscription to = std::move(*from);
    EXPECT_FALSE(*from);
    from.reset();  // the moved-from one removes nothing
    event.Raise();
    EXPECT_EQ(first, 1);
    // Assigning over a live subscription takes its handler away first.
    to = event.Subscribe([&] { ++second; });
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    to.Cancel();
    event.Raise();
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(event.Empty());
}

// The first handler cancels the second before its turn comes, so the second is skipped even in the
// Raise already under way: two raises give 1, 1.
TEST(Subscriptions, ACancelDuringARaiseStopsOnlyLaterCalls) {
    Event<> event;
    std::vector<int> ran;
    // Declared ahead of the first handler, which captures it by reference, and filled in
    // afterwards.
    Subscription second;
    const Subscription first = event.Subscribe([&] {
        ran.push_back(1);
        second.Cancel();
    });
    second = event.Subscribe([&] { ran.push_back(2); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(ran, (std::vector<int>{1, 1}));
}

struct Holder : Component {
    std::function<int(int)> Ask;
};

TEST(Subscriptions, AssignedCallbacksAreClearedAndSafeAfterTheirOwnerGoes) {
    World world;
    GameObject& object = world.CreateObject("Holder");
    Holder& holder = object.AddComponent<Holder>();
    {
        const Subscription kept = Assign(holder, &Holder::Ask, [](int n) { return n * 2; });
        ASSERT_TRUE(holder.Ask);
        EXPECT_EQ(holder.Ask(4), 8);
    }
    EXPECT_FALSE(holder.Ask);
    Subscription late = Assign(holder, &Holder::Ask, [](int n) { return n; });
    world.Destroy(object);
    // Runs a frame after Destroy so that the holder is gone before late is cancelled.
    world.Step(0);
    late.Cancel();  // the holder has gone: nothing to clear, nothing touched
    EXPECT_FALSE(late);
}

}  // namespace
}  // namespace Ombrel::Engine
