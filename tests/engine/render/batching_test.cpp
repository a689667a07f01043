#include "engine/render/sprite_renderer.h"
#include "engine/runtime/shared.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// Two textures alternating along a row; whether the sprites overlap decides if the batcher may
// gather each texture's sprites into one draw call.
struct AlternatingRow {
    TestFrame frame{128, 16, 8};
    Shared<Sprite> red = Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, Red)), 4);
    Shared<Sprite> blue = Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, Blue)), 4);
    std::vector<SpriteRenderer*> sprites;
    AlternatingRow(float spacing, int order = 0) {
        for (int i = 0; i < 6; ++i) {
            sprites.push_back(
                &frame.Sprite(i % 2 == 0 ? red : blue, {-5 + i * spacing, 0}, {1, 1, 1, 1}, order));
        }
    }
};

TEST(BatchingTest, SeparateDrawingsOfOneOrderGroupByState) {
    AlternatingRow row(1.5f);  // gaps between the sprites
    const Image image = row.frame.Draw();
    EXPECT_EQ(row.frame.DrawCalls(), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Near(row.frame.At(image, {-5 + i * 1.5f, 0}), i % 2 == 0 ? Red : Blue)) << i;
    }
}

TEST(BatchingTest, OverlappingDrawingsKeepCreationOrderAtTheCostOfDrawCalls) {
    AlternatingRow row(0.5f);  // each sprite half covers the one before
    const Image image = row.frame.Draw();
    EXPECT_EQ(row.frame.DrawCalls(), 6);
    // Each overlap shows the later sprite.
    for (int i = 1; i < 6; ++i) {
        const Vector2 overlap{-5 + i * 0.5f - 0.25f, 0};
        EXPECT_TRUE(Near(row.frame.At(image, overlap), i % 2 == 0 ? Red : Blue)) << i;
    }
}

TEST(BatchingTest, OrdersAreNeverMergedAcrossAndOneStateIsOneCall) {
    AlternatingRow row(1.5f);
    row.sprites[2]->SetSortingOrder(1);  // a red sprite alone above the rest
    row.frame.Draw();
    EXPECT_EQ(row.frame.DrawCalls(), 3);  // reds and blues of order 0, then the lone red

    TestFrame frame(64, 64, 8);
    for (int i = 0; i < 40; ++i) frame.Sprite(WhiteSquare(), {i * 0.1f - 2, 0}, {1, 1, 1, 1}, i % 3);
    frame.Draw();
    EXPECT_EQ(frame.DrawCalls(), 1);  // one state throughout: one call however the orders interleave
}

TEST(BatchingTest, DrawingsOutsideTheViewAreSkipped) {
    AlternatingRow row(1.5f);
    for (int i : {1, 3, 5}) row.sprites[i]->GetTransform().SetLocalPosition({0, 30});
    row.frame.Draw();
    EXPECT_EQ(row.frame.DrawCalls(), 1);
}

TEST(BatchingTest, OnlyLiveRenderersAreListedAndChildrenFollowTheirParents) {
    AlternatingRow row(1.5f);
    RenderList& list = row.frame.Rendering().Renderers();
    EXPECT_EQ(list.Count(), 6u);
    row.sprites[0]->SetEnabled(false);
    row.sprites[1]->Owner().SetActive(false);
    EXPECT_EQ(list.Count(), 4u);
    row.frame.world.Destroy(row.sprites[2]->Owner());
    row.frame.world.Step(0.016);
    EXPECT_EQ(list.Count(), 3u);
    row.sprites[0]->SetEnabled(true);
    EXPECT_EQ(list.Count(), 4u);

    // A sprite under a moved, turned and scaled parent is drawn where the chain puts it.
    GameObject& parent = row.frame.world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({3, 0});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2});
    GameObject& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({0.25f, 0});  // 90° turns it to (0, 0.5) from the parent
    auto& renderer = child.AddComponent<SpriteRenderer>();
    renderer.SetSprite(WhiteSquare());
    renderer.SetColour({0, 1, 0, 1});
    renderer.SetSortingOrder(9);
    EXPECT_NEAR(renderer.Bounds().extents.x, 1, 1e-5f);
    const Image image = row.frame.Draw();
    ExpectPixels(row.frame, image, {{{3, 0.5f}, Green}, {{3.9f, 0.5f}, Green}, {{3, -0.6f}, Black}});
}

}  // namespace
}  // namespace Ombrel::Engine
