/*
 * Checks a pool that hands out sprite renderers under one parent object. A renderer counts as free
 * once its own enabled flag is off; taking one switches it back on, and a new child is made when
 * none is free. Callers return an item by disabling it, and reused items keep the look left by
 * their last user.
 */
#include "game/board/sprite_pool.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"

namespace Ombrel::Game {
namespace {

class SpritePoolTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so the world must come before the root it
    // creates, and the root before the pool that is built on it.
    Engine::World World;
    Engine::GameObject& Root = World.CreateObject("Effects");
    SpritePool Pool{Root, "Shard", 27};
};

TEST_F(SpritePoolTest, MakesItsFirstItemUnderTheParentWithTheNameAndOrder) {
    // The parent is moved first so that a child left at the world origin would show up with local
    // position (-3, 2, 0).
    Root.GetTransform().SetLocalPosition({3, -2, 0});
    Engine::SpriteRenderer& made = Pool.Take();
    EXPECT_EQ(Pool.Items().size(), 1u);
    EXPECT_EQ(made.Owner().Parent(), &Root);
    EXPECT_EQ(made.Owner().Name(), "Shard");
    EXPECT_EQ(made.SortingOrder(), 27);
    EXPECT_TRUE(made.Enabled());
    // Placed at the parent's origin, not kept at its world position.
    EXPECT_EQ(made.Owner().GetTransform().LocalPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(made.Owner().GetTransform().LocalScale(), Engine::Vector2(1, 1));
}

TEST_F(SpritePoolTest, ReusesTheEarliestSwitchedOffItemAndMakesOnlyWhenAllAreInUse) {
    Engine::SpriteRenderer& one = Pool.Take();
    Engine::SpriteRenderer& two = Pool.Take();
    Engine::SpriteRenderer& three = Pool.Take();
    one.SetEnabled(false);
    three.SetEnabled(false);

    EXPECT_EQ(&Pool.Take(), &one);
    EXPECT_TRUE(one.Enabled());
    // The second item is still enabled, so the search passes over it to the third. After that
    // nothing is free and the next call has to grow the pool.
    EXPECT_EQ(&Pool.Take(), &three);
    Engine::SpriteRenderer& four = Pool.Take();
    EXPECT_NE(&four, &one);
    EXPECT_NE(&four, &two);
    EXPECT_NE(&four, &three);
    EXPECT_EQ(Pool.Items().size(), 4u);
    EXPECT_EQ(Pool.Items().back(), &four);
}

TEST_F(SpritePoolTest, AnEnabledRendererOnAnInactiveObjectIsStillInUse) {
    Engine::SpriteRenderer& hidden = Pool.Take();
    hidden.Owner().SetActive(false);
    // Being free is judged by the renderer's flag alone; hiding the owner does not give the item
    // back.
    EXPECT_NE(&Pool.Take(), &hidden);
    EXPECT_EQ(Pool.Items().size(), 2u);
}

TEST_F(SpritePoolTest, TakeWithASpriteSetsOnlyTheSprite) {
    Engine::SpriteRenderer& first = Pool.Take();
    first.SetColour({1, 0, 0, 0.5f});
    first.SetSortingOrder(3);
    first.SetEnabled(false);

    auto sprite = Engine::Sprite::Whole(Engine::Texture::White(), 4);
    Engine::SpriteRenderer& again = Pool.Take(sprite);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Sprite(), sprite);
    // What the previous user left stays: every caller sets its own look.
    EXPECT_EQ(again.Colour(), (Engine::Colour{1, 0, 0, 0.5f}));
    // The pool's order of 27 is applied when an item is made, not when it is reused, so the 3
    // survives.
    EXPECT_EQ(again.SortingOrder(), 3);

    again.SetEnabled(false);
    // A null sprite is a valid request: it clears the old sprite, and the item is still enabled
    // and in use.
    Engine::SpriteRenderer& blank = Pool.Take(nullptr);
    EXPECT_TRUE(blank.Enabled());
    EXPECT_FALSE(blank.HasContent());
}

}  // namespace
}  // namespace Ombrel::Game
