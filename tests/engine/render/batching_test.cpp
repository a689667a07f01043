#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// Two textures alternating along a row; whether the sprites overlap decides if the batcher may
// gather each texture's sprites into one draw call.
struct AlternatingRow {
  TestFrame frame{128, 16, 8};
  std::shared_ptr<const Sprite> red = Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, Red)), 4);
  std::shared_ptr<const Sprite> blue = Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, Blue)), 4);
  std::vector<std::unique_ptr<SpriteRenderer>> sprites;
  AlternatingRow(float spacing, int order = 0) {
    for (int i = 0; i < 6; ++i) {
      sprites.push_back(frame.Sprite(i % 2 == 0 ? red : blue, {-5 + i * spacing, 0}, {1, 1, 1, 1}, order));
    }
  }
};

TEST(BatchingTest, SeparateDrawingsOfOneOrderGroupByState) {
  AlternatingRow row(1.5f);  // gaps between the sprites
  const Image image = row.frame.Draw();
  EXPECT_EQ(row.frame.batcher.DrawCalls(), 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Near(row.frame.At(image, {-5 + i * 1.5f, 0}), i % 2 == 0 ? Red : Blue)) << i;
  }
}

TEST(BatchingTest, OverlappingDrawingsKeepCreationOrderAtTheCostOfDrawCalls) {
  AlternatingRow row(0.5f);  // each sprite half covers the one before
  const Image image = row.frame.Draw();
  EXPECT_EQ(row.frame.batcher.DrawCalls(), 6);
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
  EXPECT_EQ(row.frame.batcher.DrawCalls(), 3);  // reds and blues of order 0, then the lone red

  TestFrame frame(64, 64, 8);
  std::vector<std::unique_ptr<SpriteRenderer>> many;
  for (int i = 0; i < 40; ++i) many.push_back(frame.Sprite(WhiteSquare(), {i * 0.1f - 2, 0}, {1, 1, 1, 1}, i % 3));
  frame.Draw();
  EXPECT_EQ(frame.batcher.DrawCalls(), 1);  // one state throughout: one call however the orders interleave
}

TEST(BatchingTest, DrawingsOutsideTheViewAreSkipped) {
  AlternatingRow row(1.5f);
  row.sprites[1]->SetWorldMatrix(Affine2::Translation({0, 30}));
  row.sprites[3]->SetWorldMatrix(Affine2::Translation({0, 30}));
  row.sprites[5]->SetWorldMatrix(Affine2::Translation({0, 30}));
  row.frame.Draw();
  EXPECT_EQ(row.frame.batcher.DrawCalls(), 1);
}

TEST(BatchingTest, DestroyedRenderersLeaveTheList) {
  RenderList list;
  SharedGl();
  auto a = std::make_unique<SpriteRenderer>(&list);
  {
    SpriteRenderer b(&list);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_GT(b.Sequence(), a->Sequence());
  }
  EXPECT_EQ(list.Count(), 1u);
  a.reset();
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace Ombrel::Engine
