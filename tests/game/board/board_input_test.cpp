/*
 * Drives BoardInput with a simulated finger on a 3 × 3 board and checks how the stones follow and
 * which moves are raised. A world point goes through the camera to pixels and into the world's
 * pointer input, and a frame step then lets BoardInput react. The tests read the outcome from
 * stone offsets, sorting orders and moods, and from two lists that the event handlers fill. The
 * slide that follows a move is never played here, so stones stay where a drag left them, and the
 * tests that loop over cases build the board anew in each pass.
 */
#include "game/board/board_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/board_text.h"
#include "engine/render/camera.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::BoardText;
using Core::Coord;
using Engine::Vector2;
using Engine::Vector3;
using Mood = StoneView::Mood;

using Testing::ExpectNear;

// Cell (1, 1) of the 3 × 3 board is centred on the world origin.
const char* const Board3 =
    "A S V\n"
    "M R A\n"
    "S V M";

// The arguments of a MoveCommitted event, copied so that a test can look at them after the frame
// that raised it.
struct Committed {
    Coord From, To;
    float Speed;
};
struct Abandoned {
    Coord From, To;
};

class BoardInputTest : public Testing::BoardViewTest {
  protected:
    // Both events are subscribed before the first touch, so the size of a list is the number of
    // moves raised since it was last cleared.
    BoardInputTest() {
        View.Build(BoardText::Parse(Board3));
        Eye.GetTransform().SetLocalPosition({0, 0, -10});
        Camera.SetPixelSize(100, 100);
        Input.Board = &View;
        Input.MoveCommitted.Add([this](Coord from, Coord to, float speed) {
            Commits.push_back({from, to, speed});
        });
        Input.MoveAbandoned.Add([this](Coord from, Coord to) { Abandons.push_back({from, to}); });
    }

    // Lets the tests speak in cells: one cell is one world unit, so 0.5 is halfway to the
    // neighbour in the same row.
    Vector2 Screen(Vector2 world) const { return Camera.WorldToScreenPoint(Vector3(world)).XY(); }
    // Each pointer helper steps a frame after its event, because BoardInput reacts during the
    // frame. One call is one frame of finger movement, and the flick cases below count on that.
    void Press(Vector2 world) {
        World.GetInput().PointerDown(Screen(world), true);
        Step();
    }
    void MoveTo(Vector2 world) {
        World.GetInput().PointerMove(Screen(world));
        Step();
    }
    void Lift(Vector2 world) {
        World.GetInput().PointerUp(Screen(world));
        Step();
    }
    // Walks the finger from a to b in even steps, one per frame.
    void Walk(Vector2 a, Vector2 b, int frames) {
        // Starts at 1 because the finger is already at a, and ends exactly on b: four frames from
        // 0 to 1 visit 0.25, 0.5, 0.75 and 1.
        for (int i = 1; i <= frames; ++i)
            MoveTo(Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(frames)));
    }

    // How far a stone stands from its slot. World y points up while rows count downward, so an
    // offset of (0, 0.5) leads toward the row above.
    Vector2 OffsetOf(Coord cell) const { return (PositionOf(cell) - View.CellToLocal(cell)).XY(); }
    int OrderOf(Coord cell) const { return View.At(cell)->Base().SortingOrder(); }
    Mood MoodOf(Coord cell) const { return View.At(cell)->CurrentMood(); }
    // Rest takes all three: in the slot, back at sorting order 0, and in the mood of an untouched
    // stone. A stone that went home but is still sorted above the others fails here.
    void ExpectAtRest(Coord cell, Mood mood) {
        ExpectNear(Vector3(OffsetOf(cell)), {});
        EXPECT_EQ(OrderOf(cell), 0) << cell.ToString();
        EXPECT_EQ(MoodOf(cell), mood) << cell.ToString();
    }

    // These initialisers run in this order and before the constructor body. Camera is made from
    // Eye, so Eye has to stay declared above it.
    Engine::GameObject& Eye = World.CreateObject("Eye");
    Engine::Camera& Camera = Eye.AddComponent<Engine::Camera>();
    BoardInput& Input = World.CreateObject("Input").AddComponent<BoardInput>();
    std::vector<Committed> Commits;
    std::vector<Abandoned> Abandons;
};

// The rail from (1, 1) to (2, 1) is one unit long. The commit comes between 0.97 and 0.985 of it,
// during the drag and without waiting for the lift.
TEST_F(BoardInputTest, TheHeldStoneAndItsPartnerTradePlacesUntilFullTravelCommits) {
    Press({0, 0});
    EXPECT_TRUE(Input.IsTouching());
    EXPECT_EQ(MoodOf({1, 1}), Mood::Held);
    // Inside the dead zone no rail is chosen: the stone stays in its slot.
    MoveTo({0.05f, 0});
    ExpectNear(Vector3(OffsetOf({1, 1})), {});
    EXPECT_EQ(MoodOf({2, 1}), Mood::Idle);

    Walk({0.05f, 0}, {0.5f, 0.2f}, 6);
    ExpectNear(Vector3(OffsetOf({1, 1})), {0.5f, 0.2f});  // follows the finger freely within a cell
    EXPECT_EQ(OrderOf({1, 1}), 40);
    ExpectNear(Vector3(OffsetOf({2, 1})), {-0.5f, 0});  // pushed home along the rail only
    EXPECT_EQ(OrderOf({2, 1}), 20);
    EXPECT_EQ(MoodOf({2, 1}), Mood::Target);
    EXPECT_TRUE(Commits.empty());

    Walk({0.5f, 0.2f}, {0.97f, 0}, 4);
    EXPECT_TRUE(Commits.empty());
    MoveTo({0.985f, 0});
    ASSERT_EQ(Commits.size(), 1u);
    EXPECT_EQ(Commits[0].From, (Coord{1, 1}));
    EXPECT_EQ(Commits[0].To, (Coord{2, 1}));
    EXPECT_GT(Commits[0].Speed, 0);
    // The stones stay where the drag left them for the slide to start from, and nothing more is raised.
    ExpectNear(Vector3(OffsetOf({2, 1})), {-0.985f, 0});
    Lift({0.985f, 0});
    EXPECT_EQ(Commits.size(), 1u);
    EXPECT_TRUE(Abandons.empty());
    EXPECT_FALSE(Input.IsTouching());
}

// World (1, -1) points down and to the right, to cell (2, 2). That rail is √2 ≈ 1.414 long: 1.3 is
// about 92% of it and 1.39 about 98%, so only the second commits, although 1.3 is beyond the end
// of a straight rail.
TEST_F(BoardInputTest, ADiagonalRailIsLongerSoItsFullTravelComesLater) {
    Press({0, 0});
    const Vector2 diagonal{1 / std::sqrt(2.0f), -1 / std::sqrt(2.0f)};
    MoveTo(diagonal * 1.3f);
    EXPECT_TRUE(Commits.empty());
    EXPECT_EQ(MoodOf({2, 2}), Mood::Target);
    MoveTo(diagonal * 1.39f);
    ASSERT_EQ(Commits.size(), 1u);
    EXPECT_EQ(Commits[0].To, (Coord{2, 2}));
}

// With WouldRefuse answering true, 0.24 of the rail raises nothing and 0.25 does. One answer
// serves the whole grab: the six frames of movement ask once.
TEST_F(BoardInputTest, ARefusedMoveCommitsAtAQuarterOfTheRailAskingTheRulesOnce) {
    const struct {
        const char* Name;
        Vector2 Grab;
        Coord Target;
        // False where the target lies outside the board: (3, 1) has no stone whose mood could be
        // checked.
        bool PartnerLifted;
    } cases[] = {
        {"on the board", {0, 0}, {2, 1}, true},
        {"toward an off-board neighbour", {1, 0}, {3, 1}, false},
    };
    for (const auto& c : cases) {
        Commits.clear();
        View.Build(BoardText::Parse(Board3));
        std::vector<std::pair<Coord, Coord>> asked;
        Input.WouldRefuse = [&](Coord from, Coord to) {
            asked.emplace_back(from, to);
            return true;
        };
        Press(c.Grab);
        Walk(c.Grab, c.Grab + Vector2{0.24f, 0}, 5);
        EXPECT_TRUE(Commits.empty()) << c.Name;
        if (c.PartnerLifted) {
            EXPECT_EQ(MoodOf(c.Target), Mood::Target) << c.Name;
        }
        MoveTo(c.Grab + Vector2{0.25f, 0});
        ASSERT_EQ(Commits.size(), 1u) << c.Name;
        EXPECT_EQ(Commits[0].To, c.Target) << c.Name;
        ASSERT_EQ(asked.size(), 1u) << c.Name;
        EXPECT_EQ(asked[0].second, c.Target) << c.Name;
        Lift(c.Grab);
    }
}

TEST_F(BoardInputTest, AnAcceptableMoveWaitsForFullTravelOrTheRelease) {
    int asked = 0;
    // The comma operator counts the question and then returns false, meaning not refused.
    Input.WouldRefuse = [&](Coord, Coord) { return ++asked, false; };
    Press({0, 0});
    // 0.9 is well beyond the quarter at which a refused move commits but short of full travel, so
    // the move waits for the lift below, which commits it from past halfway.
    Walk({0, 0}, {0.9f, 0}, 9);
    EXPECT_TRUE(Commits.empty());
    EXPECT_EQ(asked, 1);
    // A new grab asks again.
    Lift({0.9f, 0});
    ASSERT_EQ(Commits.size(), 1u);
    Press({0, 0});
    MoveTo({0.3f, 0});
    EXPECT_EQ(asked, 2);
}

// The held stone follows the finger in both passes, even when it is the immovable one. What
// changes is the partner, which keeps its slot, its order and its Idle mood.
TEST_F(BoardInputTest, AnImmovableStoneOnEitherEndLeavesThePartnerInPlace) {
    for (const Coord immovable : {Coord{2, 1}, Coord{1, 1}}) {
        View.Build(BoardText::Parse(Board3));
        // Captured by value, so the callback does not depend on the loop variable after the pass
        // has ended.
        Input.IsImmovable = [immovable](Coord cell) { return cell == immovable; };
        Press({0, 0});
        MoveTo({0.6f, 0});
        ExpectNear(Vector3(OffsetOf({1, 1})), {0.6f, 0});
        ExpectAtRest({2, 1}, Mood::Idle);
        Lift({0.6f, 0});
    }
}

TEST_F(BoardInputTest, SwingingToAnotherRailReleasesTheOldPartner) {
    // Only (2, 1) rests as Bound, so the check below shows that a released partner gets the mood
    // of its own cell and is not simply set to Idle.
    Input.RestingMood = [](Coord cell) { return cell == Coord{2, 1} ? Mood::Bound : Mood::Idle; };
    Press({0, 0});
    MoveTo({0.5f, 0});
    EXPECT_EQ(MoodOf({2, 1}), Mood::Target);
    MoveTo({0, 0.5f});
    ExpectAtRest({2, 1}, Mood::Bound);
    EXPECT_EQ(MoodOf({1, 0}), Mood::Target);
    // Back into the dead zone: the held stone returns to its slot and the partner to rest.
    MoveTo({0.02f, 0});
    ExpectNear(Vector3(OffsetOf({1, 1})), {});
    EXPECT_EQ(OrderOf({1, 1}), 0);
    ExpectAtRest({1, 0}, Mood::Idle);
    EXPECT_EQ(MoodOf({1, 1}), Mood::Held);
}

// Distance and speed decide together. Released slowly, 0.56 commits and 0.45 does not. A flick
// overrides the distance: 0.11 to 0.25 in one frame commits early, while 0.8 to 0.7 abandons from
// beyond halfway. That backward movement happens only in the release, so the release point has to
// count toward the speed.
TEST_F(BoardInputTest, AReleaseCommitsPastHalfwayOrOnAForwardFlickAndAbandonsOtherwise) {
    Input.VelocitySmoothing = 0;  // floored: the finger's speed is its last frame's
    const struct {
        const char* Name;
        std::vector<Vector2> Path;  // after the grab at the origin, one point per frame
        Vector2 ReleaseAt;
        bool Committed;
    } cases[] = {
        {"slowly past halfway", {{0.3f, 0}, {0.5f, 0}, {0.55f, 0}}, {0.56f, 0}, true},
        {"slowly short of halfway", {{0.2f, 0}, {0.4f, 0}, {0.44f, 0}}, {0.45f, 0}, false},
        {"flicked forward early", {{0.11f, 0}}, {0.25f, 0}, true},
        {"flicked back past halfway", {{0.4f, 0}, {0.8f, 0}}, {0.7f, 0}, false},
    };
    for (const auto& c : cases) {
        Commits.clear();
        Abandons.clear();
        View.Build(BoardText::Parse(Board3));
        Press({0, 0});
        for (Vector2 point : c.Path) MoveTo(point);
        Lift(c.ReleaseAt);
        EXPECT_EQ(Commits.size(), c.Committed ? 1u : 0u) << c.Name;
        EXPECT_EQ(Abandons.size(), c.Committed ? 0u : 1u) << c.Name;
        // Falls back to a default Coord when the list is empty, so a wrong count shows up as
        // failed checks and not as a read past the end of a vector.
        const Coord to = c.Committed ? (Commits.empty() ? Coord{} : Commits[0].To)
                                     : (Abandons.empty() ? Coord{} : Abandons[0].To);
        EXPECT_EQ(to, (Coord{2, 1})) << c.Name;
        if (!c.Committed) {
            // Left for the slide home.
            EXPECT_EQ(MoodOf({1, 1}), Mood::Held) << c.Name;
        }
    }
}

TEST_F(BoardInputTest, AReleaseWithoutARailOrALockReturnsTheStonesSilently) {
    Input.RestingMood = [](Coord) { return Mood::Bound; };
    Press({0, 0});
    MoveTo({0.05f, 0});
    Lift({0.05f, 0});
    ExpectAtRest({1, 1}, Mood::Bound);

    Press({0, 0});
    MoveTo({0.6f, 0.1f});
    Input.Locked = true;
    Step();
    ExpectAtRest({1, 1}, Mood::Bound);
    ExpectAtRest({2, 1}, Mood::Bound);
    // Unlocked again with the finger still down: a fresh grab from where the finger is now.
    Input.Locked = false;
    Step();
    // At x = 0.6 the finger is over (2, 1), whose cell starts at 0.5, so the new grab takes that
    // stone and not the one held before the lock.
    EXPECT_EQ(MoodOf({2, 1}), Mood::Held);
    // Takes effect at once: the stone is checked at rest with no frame step in between.
    Input.Interrupt();
    ExpectAtRest({2, 1}, Mood::Bound);
    Lift({0.6f, 0.1f});
    EXPECT_TRUE(Commits.empty());
    EXPECT_TRUE(Abandons.empty());
}

// Touching and holding are separate states: under the lock IsTouching is already true while the
// stone at (0, 0), centred on (-1, 1), stays Idle.
TEST_F(BoardInputTest, AFingerHeldThroughALockTakesHoldOnTheFirstUnlockedFrame) {
    Input.Locked = true;
    Press({-1, 1});
    Step(3);
    EXPECT_TRUE(Input.IsTouching());
    EXPECT_EQ(MoodOf({0, 0}), Mood::Idle);
    Input.Locked = false;
    Step();
    EXPECT_EQ(MoodOf({0, 0}), Mood::Held);
    MoveTo({-0.5f, 1});
    EXPECT_EQ(MoodOf({1, 0}), Mood::Target);

    // A finger that lifted during the lock takes nothing.
    Lift({-0.5f, 1});
    // The lift above came at exactly half the rail. Nothing here depends on whether that commits,
    // since the board is built again.
    View.Build(BoardText::Parse(Board3));
    Input.Locked = true;
    Press({0, 0});
    Lift({0, 0});
    Input.Locked = false;
    Step();
    EXPECT_EQ(MoodOf({1, 1}), Mood::Idle);
}

TEST_F(BoardInputTest, NothingIsGrabbedOverUiOffTheBoardOrOnAnEmptySlot) {
    World.GetInput().SetUiHitTest([](Vector2) { return true; });
    Press({0, 0});
    MoveTo({0.6f, 0});
    EXPECT_EQ(MoodOf({1, 1}), Mood::Idle);
    Lift({0.6f, 0});
    World.GetInput().SetUiHitTest(nullptr);

    // The board ends at x = 1.5. The place where the finger goes down decides, so sliding on to
    // (2, 1) afterwards does not pick up its stone.
    Press({2, 0});  // right of the board
    MoveTo({1.2f, 0});
    EXPECT_EQ(MoodOf({2, 1}), Mood::Idle);
    Lift({1.2f, 0});

    // An empty slot holds nothing to lift.
    View.Vanish({1, 1});
    Press({0, 0});
    MoveTo({0.6f, 0});
    EXPECT_EQ(MoodOf({2, 1}), Mood::Idle);
    Lift({0.6f, 0});
    EXPECT_TRUE(Commits.empty());
    EXPECT_TRUE(Abandons.empty());
}

// The finger lifts at 0.9, where a live drag would commit. Handing the view back afterwards must
// not wake the old drag either.
TEST_F(BoardInputTest, ADragSurvivesItsBoardBeingTakenAway) {
    Press({0, 0});
    MoveTo({0.5f, 0});
    Input.Board = nullptr;
    MoveTo({0.9f, 0});
    Lift({0.9f, 0});
    Input.Board = &View;
    Step();
    EXPECT_TRUE(Commits.empty());
    EXPECT_TRUE(Abandons.empty());
}

TEST_F(BoardInputTest, AFocusLossMidDragDropsTheMoveWithoutMakingIt) {
    Input.RestingMood = [](Coord) { return Mood::Bound; };
    // Past halfway: a release here would commit.
    Press({0, 0});
    MoveTo({0.7f, 0});
    World.GetInput().PointerCancel();
    Step();
    EXPECT_TRUE(Commits.empty());
    EXPECT_TRUE(Abandons.empty());
    ExpectAtRest({1, 1}, Mood::Bound);
    ExpectAtRest({2, 1}, Mood::Bound);
    EXPECT_FALSE(Input.IsTouching());

    // The next touch starts afresh.
    Press({0, 0});
    // The last of the four points is full travel. Its single commit shows that nothing of the
    // cancelled drag is left over.
    Walk({0, 0}, {1, 0}, 4);
    ASSERT_EQ(Commits.size(), 1u);
}

TEST_F(BoardInputTest, AViewDestroyedUnderADragLeavesTheInputIdle) {
    Press({0, 0});
    MoveTo({0.5f, 0});
    // View refers to a component of this object, so it must not be used once the object is gone.
    // The checks that follow read only Input and the two lists.
    World.Destroy(BoardObject);
    Step();
    EXPECT_FALSE(Input.Board) << "the link turns empty with its view";
    MoveTo({0.9f, 0});
    Lift({0.9f, 0});
    Press({0, 0});
    Lift({0, 0});
    EXPECT_TRUE(Commits.empty());
    EXPECT_TRUE(Abandons.empty());
}

}  // namespace
}  // namespace Ombrel::Game
