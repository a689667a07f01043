/*
 * Checks how stone art is looked up by type and tier. The first entry of a type is found, the tier
 * is clamped to the slots it has, and a slot without a face gives way to tier 0. Lookups that find
 * no art return null sprites and a white accent, so callers must accept null.
 */
#include "game/board/stone_catalog.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Game {
namespace {

using Core::StoneType;

// The sprites share one white texture, so the tests tell them apart by name.
Engine::Shared<Engine::Sprite> NewSprite(const std::string& name) {
    return Engine::Sprite::Whole(Engine::Texture::White(), 4, {}, name);
}

// Five tiers of named sprites; tier 3's face is missing.
StoneClassArt Attack() {
    StoneClassArt art;
    art.Type = StoneType::Attack;
    art.Accent = {0.9f, 0.2f, 0.2f, 1};
    for (int tier = 0; tier < StoneClassArt::TierSlots; ++tier) {
        art.Tiers[tier].Normal = NewSprite("face" + std::to_string(tier));
        art.Tiers[tier].Highlight = NewSprite("glow" + std::to_string(tier));
    }
    // The highlight of tier 3 is left in place, which lets the test show that a missing face
    // replaces the whole slot.
    art.Tiers[3].Normal = nullptr;
    return art;
}

TEST(StoneCatalogTest, TiersAreClampedAndASlotWithoutAFaceFallsBackToThePlainStone) {
    StoneCatalog catalog;
    catalog.SetClasses({Attack()});
    const struct {
        int Tier;
        const char* Face;
        const char* Glow;
    } cases[] = {
        {0, "face0", "glow0"}, {2, "face2", "glow2"}, {3, "face0", "glow0"},
        {4, "face4", "glow4"}, {7, "face4", "glow4"}, {-1, "face0", "glow0"},
    };
    // Tier 7 clamps to 4 and -1 to 0. Tier 3 gives glow0 although glow3 exists, so that face and
    // glow come from the same tier.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tier);
        ASSERT_NE(catalog.Normal(StoneType::Attack, c.Tier), nullptr);
        EXPECT_EQ(catalog.Normal(StoneType::Attack, c.Tier)->Name(), c.Face);
        EXPECT_EQ(catalog.Highlight(StoneType::Attack, c.Tier)->Name(), c.Glow);
    }
}

TEST(StoneCatalogTest, AMissingTypeHasNoArtAndAWhiteAccentAndTheFirstOfTwoEntriesWins) {
    StoneClassArt second = Attack();
    second.Accent = {0, 0, 1, 1};
    StoneCatalog catalog;
    // The empty slot in front must be skipped, and the blue accent of the second attack entry must
    // never be seen.
    catalog.SetClasses({std::nullopt, Attack(), second});

    EXPECT_EQ(catalog.For(StoneType::Rune), nullptr);
    EXPECT_EQ(catalog.Normal(StoneType::Rune, 0), nullptr);
    EXPECT_EQ(catalog.Highlight(StoneType::Rune, 0), nullptr);
    EXPECT_EQ(catalog.Accent(StoneType::Rune), Engine::Colour::White());
    EXPECT_EQ(catalog.Accent(StoneType::Attack), (Engine::Colour{0.9f, 0.2f, 0.2f, 1}));

    // The default catalogue has five empty slots.
    EXPECT_EQ(StoneCatalog().Classes().size(), 5u);
    EXPECT_EQ(StoneCatalog().For(StoneType::Attack), nullptr);
}

TEST(StoneCatalogTest, AnEntryWithoutTierSlotsOrWithBareSlotsGivesNoSprites) {
    StoneClassArt bare;
    bare.Type = StoneType::Arcane;
    StoneClassArt none;
    none.Type = StoneType::Rune;
    none.Tiers.clear();
    StoneCatalog catalog;
    catalog.SetClasses({bare, none});
    // Tier 2 has no face and falls back to tier 0, which is just as bare, so the fallback ends in
    // null.
    EXPECT_EQ(catalog.Normal(StoneType::Arcane, 2), nullptr);
    // With the slots cleared there is no valid index to clamp to, so emptiness has to be handled
    // before the tier is used.
    EXPECT_EQ(none.Tier(0), nullptr);
    EXPECT_EQ(catalog.Normal(StoneType::Rune, 0), nullptr);
    EXPECT_EQ(catalog.Highlight(StoneType::Rune, 0), nullptr);
}

}  // namespace
}  // namespace Ombrel::Game
