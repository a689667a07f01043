/*
 * Tests the ribbon that follows a mote, and the pools that hand out images and trails for reuse.
 * The trail tests share a fixture and move time by calling Tick themselves, so a point's age is
 * exactly the sum of the steps given. They set Life or MinStep where the result depends on it and
 * read back points, birth times and mesh vertices. The pool tests build their own world and layer,
 * and give an item back by switching it off.
 */
#include "game/hud/mote_trail.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"
#include "game/hud/ui_pools.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;

class MoteTrailTest : public ::testing::Test {
  protected:
    MoteTrailTest() : Trail(world.CreateObject("Trail").AddComponent<MoteTrail>()) {
        // The tint's alpha of 0.5 enters the expected colours in the ribbon test: a fresh point
        // shows 0.5 and one at half its life 0.25.
        Trail.Begin({0, 1, 0, 0.5f});
    }
    // Must stay above Trail: members are initialised in the order they are declared, and Trail is
    // created out of this world.
    Engine::World world;
    MoteTrail& Trail;
};

TEST_F(MoteTrailTest, ANewPointBeginsOnlyOnceTheMoteIsMinStepPastThePointBeforeIt) {
    struct Case {
        float Spacing;
        // MinStep keeps its default. At 2.9 the second point is still too near the first, so the
        // third push moves it on to 5.8 and two points remain. At 3 the distance is just enough,
        // so the third push starts a point of its own.
        int Points;
    } cases[] = {{.Spacing = 1, .Points = 2},
                 {.Spacing = 2.9f, .Points = 2},
                 {.Spacing = 3, .Points = 3},
                 {.Spacing = 10, .Points = 3}};
    // Three pushes: the third lies 2 × spacing from the first.
    for (const Case& c : cases) {
        // Drops the points of the case before, so each count starts from nothing.
        Trail.Begin({1, 1, 1, 1});
        for (int i = 0; i < 3; ++i) Trail.Push({c.Spacing * static_cast<float>(i), 0}, 4);
        EXPECT_EQ(Trail.Points(), c.Points) << c.Spacing;
        EXPECT_EQ(Trail.Newest().x, c.Spacing * 2) << "the newest point follows the mote";
        EXPECT_EQ(Trail.Oldest().x, 0);
    }
}

TEST_F(MoteTrailTest, PointsExpireAfterTheirLifeAndAFinishedEmptyTrailSwitchesOff) {
    Trail.Life = 0.5f;
    Trail.Push({0, 0}, 4);
    // The steps are sums of powers of two, exact in a float, which is why birth times can be
    // compared with EXPECT_EQ. The second point is born at 0.25 and is 0.375 old after the next
    // tick, still within its life of 0.5.
    Trail.Tick(0.25f);
    Trail.Push({10, 0}, 4);
    EXPECT_EQ(Trail.OldestBorn(), 0);
    Trail.Tick(0.375f);  // 0.625: the first point is past its life
    EXPECT_EQ(Trail.Points(), 1);
    EXPECT_EQ(Trail.OldestBorn(), 0.25f);
    Trail.Tick(1);
    EXPECT_EQ(Trail.Points(), 0);
    EXPECT_FALSE(Trail.Done()) << "open trails wait for more points";
    EXPECT_TRUE(Trail.Enabled());
    Trail.Finish();
    Trail.Push({20, 0}, 4);
    EXPECT_EQ(Trail.Points(), 0) << "a finished trail takes no points";
    // Switching off is looked for after a tick, once the trail is both finished and empty; being
    // empty was not enough above.
    Trail.Tick(0.01f);
    EXPECT_TRUE(Trail.Done());
    EXPECT_FALSE(Trail.Enabled());
    // An empty trail answers with -1 for a birth time and zero for a position.
    EXPECT_EQ(Trail.OldestBorn(), -1);
    EXPECT_EQ(Trail.Newest().x, 0);
}

TEST_F(MoteTrailTest, TheRibbonTapersAndFadesWithAgeAndSpansTheSpritesTextureRectangle) {
    EXPECT_TRUE(Trail.Mesh({}).Vertices.empty());
    Trail.Life = 1;
    Trail.Push({0, 0}, 10);
    EXPECT_TRUE(Trail.Mesh({}).Vertices.empty()) << "one point draws nothing";
    Trail.Tick(0.5f);
    Trail.Push({20, 0}, 10);
    Trail.Push({40, 0}, 10);
    const Engine::UiMesh& mesh = Trail.Mesh({});
    // Two vertices for each of the three points, the left one first, and two triangles for each of
    // the two stretches between them.
    ASSERT_EQ(mesh.Vertices.size(), 6u);
    EXPECT_EQ(mesh.Indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    // The oldest point is half its life old: half width, half alpha of the tint's.
    EXPECT_NEAR(mesh.Vertices[0].Position.y, 2.5f, 1e-5);
    // A width of 10 reaches 5 to each side; at half its life the oldest point keeps half of that,
    // so its pair lies at y 2.5 and -2.5.
    EXPECT_NEAR(mesh.Vertices[1].Position.y, -2.5f, 1e-5);
    EXPECT_NEAR(mesh.Vertices[0].Colour.a, 0.25f, 1e-5);
    EXPECT_NEAR(mesh.Vertices[5].Position.y, -5, 1e-5);
    EXPECT_NEAR(mesh.Vertices[5].Colour.a, 0.5f, 1e-5);
    EXPECT_EQ(mesh.Vertices[4].Colour.g, 1);
    // Without a sprite, u runs 0 to 1 from the oldest point, v is 1 on the left side.
    EXPECT_EQ(mesh.Vertices[0].Uv, (Vector2{0, 1}));
    EXPECT_EQ(mesh.Vertices[3].Uv, (Vector2{0.5f, 0}));
    EXPECT_EQ(mesh.Vertices[4].Uv, (Vector2{1, 1}));

    // Points on one spot still get a direction, so no vertex is NaN.
    Trail.Begin({1, 1, 1, 1});
    Trail.MinStep = 0;
    Trail.Push({5, 5}, 2);
    Trail.Push({5, 5}, 2);
    const Engine::UiMesh& still = Trail.Mesh({});
    ASSERT_EQ(still.Vertices.size(), 4u);
    // The fallback direction runs along x, so the left vertex lies half the width of 2 straight
    // above the point: 5 + 1 = 6.
    EXPECT_EQ(still.Vertices[0].Position, (Vector2{5, 6}));
}

TEST(UiPools, ItemsComeBackOnceSwitchedOffAndAreMadeOnTheirPoolsTerms) {
    Engine::World world;
    Engine::GameObject& layer = world.CreateObject("Layer");
    const auto sprite = Testing::UnitSprite();
    ImagePool images(layer, "Mote", sprite);
    Engine::UiImage& a = images.Take();
    Engine::UiImage& b = images.Take();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Owner().Name(), "Mote");
    EXPECT_EQ(a.Owner().Parent(), &layer);
    EXPECT_EQ(a.Sprite, sprite);
    EXPECT_FALSE(a.RaycastTarget);
    EXPECT_EQ(a.GetRectTransform().AnchorMin(), (Vector2{.5f, .5f}));
    EXPECT_EQ(a.GetRectTransform().AnchorMax(), (Vector2{.5f, .5f}));
    a.SetEnabled(false);
    // The pool looks for a switched-off item before making a new one, and switches it on again as
    // it hands it out.
    EXPECT_EQ(&images.Take(), &a);
    EXPECT_TRUE(a.Enabled());

    TrailPool trails(layer, "Trail", sprite);
    MoteTrail& t = trails.Take();
    EXPECT_EQ(t.Sprite, sprite);
    EXPECT_FALSE(t.RaycastTarget);
    // A trail stretches over its whole layer, unlike an image, which is anchored at the layer's
    // centre.
    EXPECT_EQ(t.GetRectTransform().AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(t.GetRectTransform().AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(t.GetRectTransform().OffsetMax(), (Vector2{0, 0}));
    t.SetEnabled(false);
    EXPECT_EQ(&trails.Take(), &t);
    EXPECT_EQ(trails.Items().size(), 1u);
}

TEST(UiPools, AFreeItemIsSwitchedOffWhileATakenOneOutlivesItsLayerGoingOffAndOn) {
    Engine::World world;
    Engine::GameObject& layer = world.CreateObject("Layer");
    ImagePool images(layer, "Mote", Testing::UnitSprite());
    Engine::UiImage& a = images.Take();
    Engine::UiImage& b = images.Take();
    EXPECT_EQ(a.Owner().GetComponent<Engine::UiImage>(), &a);
    EXPECT_EQ(a.Owner().GetComponent<Engine::Graphic>(), &a);

    a.SetEnabled(false);
    EXPECT_FALSE(a.Owner().ActiveSelf()) << "so the UI's walk passes over it";
    // Hiding the layer makes b inactive in the hierarchy but leaves its own flag alone. If the
    // pool took that for a release, b could be handed out twice.
    layer.SetActive(false);
    layer.SetActive(true);
    EXPECT_TRUE(b.Owner().ActiveSelf()) << "the layer going off is no release";
    EXPECT_TRUE(b.IsActiveAndEnabled());
    EXPECT_EQ(&images.Take(), &a);
    EXPECT_TRUE(a.IsActiveAndEnabled());
    EXPECT_EQ(images.Items().size(), 2u);
}

}  // namespace
}  // namespace Ombrel::Game
