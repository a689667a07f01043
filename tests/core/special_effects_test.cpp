/*
 * Checks which fusion two cells make and which cells the resulting effects reach. The recipe test
 * walks a table of anchor and partner cells written as board text and compares each field of the
 * recipe found. The area tests run the collectors on one fixed 6x6 board and compare the cells as
 * printed text, so the order of the cells and their repeats count as much as which cells they are.
 * Coordinates are (x, y) from the top left, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/special_effects.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::CellsText;

// One row of the recipe table. When `name` is empty only the absence of a recipe is checked, and
// the values after it are fillers.
struct RecipeCase {
    const char* anchor;
    const char* partner;
    const char* name;  // empty: no recipe
    RecipeKind kind;
    std::int32_t tierSum;
    std::int32_t effectTier;
    StoneType type;
    BurstAxis axis;
};

TEST(FindRecipeTest, TiersPickTheRecipe) {
    using enum RecipeKind;
    // The one-letter names match the letters in the cell texts, so "S2" is expected to give `S`, a
    // Defense stone.
    const StoneType A = StoneType::Attack, S = StoneType::Defense, R = StoneType::Rune, M = StoneType::Arcane;
    const BurstAxis Row = BurstAxis::Row, Col = BurstAxis::Column;
    // The tier sum alone does not settle the recipe. R1 onto A3c and A2c onto S2 both sum to 4,
    // yet the first is a Detonator because a tier-1 special takes part. M2 onto R4c and A3 onto
    // M3c both sum to 6 and differ as well, so both tiers have to be looked at.
    const std::vector<RecipeCase> cases{
        {.anchor = "A1",
         .partner = "A",
         .name = "",
         .kind = HigherEffect,
         .tierSum = 0,
         .effectTier = 0,
         .type = A,
         .axis = Row},
        {.anchor = "A1",
         .partner = "S1c",
         .name = "",
         .kind = HigherEffect,
         .tierSum = 0,
         .effectTier = 0,
         .type = A,
         .axis = Row},
        // The Detonator takes the higher special's own axis, not the tier-2 rule.
        {.anchor = "R1",
         .partner = "A3c",
         .name = "Detonator",
         .kind = HigherEffect,
         .tierSum = 4,
         .effectTier = 3,
         .type = A,
         .axis = Col},
        {.anchor = "A2c",
         .partner = "R1",
         .name = "Detonator",
         .kind = HigherEffect,
         .tierSum = 3,
         .effectTier = 2,
         .type = A,
         .axis = Col},
        // Equal tiers: the partner counts as the higher special; a tier-2 anchor gives the axis.
        {.anchor = "A2c",
         .partner = "S2",
         .name = "Cross Burst",
         .kind = CrossBurst,
         .tierSum = 4,
         .effectTier = 0,
         .type = S,
         .axis = Col},
        {.anchor = "A3",
         .partner = "S2c",
         .name = "Shockwave",
         .kind = Shockwave,
         .tierSum = 5,
         .effectTier = 0,
         .type = A,
         .axis = Col},
        {.anchor = "S2c",
         .partner = "A3",
         .name = "Shockwave",
         .kind = Shockwave,
         .tierSum = 5,
         .effectTier = 0,
         .type = A,
         .axis = Col},
        {.anchor = "M2",
         .partner = "R4c",
         .name = "Lattice Collapse",
         .kind = LatticeCollapse,
         .tierSum = 6,
         .effectTier = 0,
         .type = R,
         .axis = Row},
        {.anchor = "A3",
         .partner = "M3c",
         .name = "Greater Explosion",
         .kind = GreaterExplosion,
         .tierSum = 6,
         .effectTier = 0,
         .type = M,
         .axis = Col},
        {.anchor = "A3",
         .partner = "R4",
         .name = "Cataclysm",
         .kind = Cataclysm,
         .tierSum = 7,
         .effectTier = 0,
         .type = R,
         .axis = Row},
        {.anchor = "S4",
         .partner = "A3c",
         .name = "Cataclysm",
         .kind = Cataclysm,
         .tierSum = 7,
         .effectTier = 0,
         .type = S,
         .axis = Row},
        {.anchor = "A4",
         .partner = "S4c",
         .name = "Total Collapse",
         .kind = TotalCollapse,
         .tierSum = 8,
         .effectTier = 0,
         .type = S,
         .axis = Col},
    };
    for (const RecipeCase& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " onto " + c.partner);
        const Cell anchor = BoardText::ParseCell(c.anchor), partner = BoardText::ParseCell(c.partner);
        const std::optional<FusionRecipe> recipe = SpecialEffects::FindRecipe(anchor, partner);
        // Asked before the split below, so `Fuses` has to agree with `FindRecipe` for pairs that
        // fuse and for pairs that don't.
        EXPECT_EQ(SpecialEffects::Fuses(anchor, partner), recipe.has_value());
        if (std::string(c.name).empty()) {
            EXPECT_FALSE(recipe.has_value());
            // Leaves before the field checks, which would read through an empty optional.
            continue;
        }
        // An ASSERT, because the lines below dereference the recipe.
        ASSERT_TRUE(recipe.has_value());
        EXPECT_EQ(recipe->Name, c.name);
        EXPECT_EQ(recipe->Kind, c.kind);
        EXPECT_EQ(recipe->TierSum, c.tierSum);
        // Only the Detonator rows expect a tier here, that of the higher special: 3 for R1 onto
        // A3c, 2 for A2c onto R1. The other recipes expect 0.
        EXPECT_EQ(recipe->EffectTier, c.effectTier);
        EXPECT_EQ(recipe->EffectType, c.type);
        // One column of the table serves both types: in these rows the stones collected are of the
        // effect's own type.
        EXPECT_EQ(recipe->CollectType, c.type);
        EXPECT_EQ(recipe->Axis, c.axis);
    }
}

// A board with holes in it: areas list only stones.
constexpr const char* SampleBoard =
    "A S V M R A\n"
    "V _ R A S V\n"
    "R A . V M R\n"
    "S V M R A S\n"
    "M R A S V M\n"
    "A S V M R A";

// Starts from a fresh board and an empty list, so the text holds just what this one recipe
// collected, in the order it was collected.
std::string Area(const FusionRecipe& recipe, Coord anchor) {
    std::vector<Coord> area;
    SpecialEffects::CollectRecipeArea(BoardText::Parse(SampleBoard), anchor, recipe, area);
    return CellsText(area);
}

TEST(CollectAreaTest, TierAreas) {
    const Board board = BoardText::Parse(SampleBoard);
    auto tierArea = [&](Coord at, std::int32_t tier, StoneType type, BurstAxis axis) {
        std::vector<Coord> area;
        SpecialEffects::CollectTierArea(board, at, tier, type, axis, area);
        return CellsText(area);
    };
    // Tiers 0 and 1 have no area of their own, even on a board full of matching stones.
    EXPECT_EQ(tierArea(Coord(2, 3), 0, StoneType::Attack, BurstAxis::Row), "");
    EXPECT_EQ(tierArea(Coord(2, 3), 1, StoneType::Attack, BurstAxis::Row), "");
    // Row 1 has a hole at (1,1), so five of its six cells are listed.
    EXPECT_EQ(tierArea(Coord(3, 1), 2, StoneType::Attack, BurstAxis::Row), "(0,1) (2,1) (3,1) (4,1) (5,1)");
    // With the column axis the line runs through x = 2 and leaves out the void at (2,2).
    EXPECT_EQ(tierArea(Coord(2, 4), 2, StoneType::Attack, BurstAxis::Column),
              "(2,0) (2,1) (2,3) (2,4) (2,5)");
    // The 3x3 square round (1,1) has nine cells, less the hole in its middle and the void at
    // (2,2), which leaves seven. The anchor itself need not hold a stone.
    EXPECT_EQ(tierArea(Coord(1, 1), 3, StoneType::Attack, BurstAxis::Row),
              "(0,0) (1,0) (2,0) (0,1) (2,1) (0,2) (1,2)");
    // Tier 4 ignores distance and axis: it lists the eight Attack stones of the board, row by row.
    EXPECT_EQ(tierArea(Coord(0, 0), 4, StoneType::Attack, BurstAxis::Row),
              "(0,0) (5,0) (3,1) (1,2) (4,3) (2,4) (0,5) (5,5)");
    // Above the tier cap a special still collapses its type rather than clearing nothing.
    EXPECT_EQ(tierArea(Coord(0, 0), 5, StoneType::Attack, BurstAxis::Row),
              tierArea(Coord(0, 0), 4, StoneType::Attack, BurstAxis::Row));

    std::vector<Coord> corner;
    // A reach of 2 from the corner would span 5x5 cells. Clipped to this 3x3 board it leaves nine,
    // less the hole and the void.
    SpecialEffects::CollectSquare(BoardText::Parse("A A A\nA _ A\nA A ."), Coord(0, 0), 2, corner);
    EXPECT_EQ(CellsText(corner), "(0,0) (1,0) (2,0) (0,1) (2,1) (0,2) (1,2)");
}

TEST(CollectAreaTest, RecipeAreas) {
    // Builds the recipe directly instead of fusing two cells, so each area can be tested with an
    // axis and type of its choosing.
    auto recipe = [](RecipeKind kind, BurstAxis axis, StoneType type) {
        return SpecialEffects::Recipe("test", kind, 0, axis, type);
    };
    // The anchor is listed by both lines.
    EXPECT_EQ(Area(recipe(RecipeKind::CrossBurst, BurstAxis::Row, StoneType::Attack), Coord(3, 3)),
              "(0,3) (1,3) (2,3) (3,3) (4,3) (5,3) (3,0) (3,1) (3,2) (3,3) (3,4) (3,5)");
    // At the left edge only two columns lie on the board.
    EXPECT_EQ(Area(recipe(RecipeKind::Shockwave, BurstAxis::Column, StoneType::Attack), Coord(0, 4)),
              "(0,0) (0,1) (0,2) (0,3) (0,4) (0,5) (1,0) (1,2) (1,3) (1,4) (1,5)");
    // At the bottom edge the band of three rows loses the one below the board, so only rows 4 and
    // 5 remain.
    EXPECT_EQ(Area(recipe(RecipeKind::Shockwave, BurstAxis::Row, StoneType::Attack), Coord(2, 5)),
              "(0,4) (1,4) (2,4) (3,4) (4,4) (5,4) (0,5) (1,5) (2,5) (3,5) (4,5) (5,5)");
    // Every Vitality stone, then the line through each of them.
    EXPECT_EQ(Area(recipe(RecipeKind::LatticeCollapse, BurstAxis::Column, StoneType::Vitality), Coord(0, 0)),
              "(2,0) (0,1) (5,1) (3,2) (1,3) (4,4) (2,5) "
              "(2,0) (2,1) (2,3) (2,4) (2,5) (0,0) (0,1) (0,2) (0,3) (0,4) (0,5) "
              "(5,0) (5,1) (5,2) (5,3) (5,4) (5,5) (3,0) (3,1) (3,2) (3,3) (3,4) (3,5) "
              "(1,0) (1,2) (1,3) (1,4) (1,5) (4,0) (4,1) (4,2) (4,3) (4,4) (4,5) "
              "(2,0) (2,1) (2,3) (2,4) (2,5)");
    // The six Defense stones come first, then the 3x3 square round each in that same order.
    // Squares that overlap repeat their cells: (4,2) is listed for the stone at (4,1) and again
    // for the one at (5,3).
    EXPECT_EQ(Area(recipe(RecipeKind::Cataclysm, BurstAxis::Row, StoneType::Defense), Coord(0, 0)),
              "(1,0) (4,1) (0,3) (5,3) (3,4) (1,5) "
              "(0,0) (1,0) (2,0) (0,1) (2,1) "
              "(3,0) (4,0) (5,0) (3,1) (4,1) (5,1) (3,2) (4,2) (5,2) "
              "(0,2) (1,2) (0,3) (1,3) (0,4) (1,4) "
              "(4,2) (5,2) (4,3) (5,3) (4,4) (5,4) "
              "(2,3) (3,3) (4,3) (2,4) (3,4) (4,4) (2,5) (3,5) (4,5) "
              "(0,4) (1,4) (2,4) (0,5) (1,5) (2,5)");
    // A reach of 2 round (1,1), clipped at the left and top, covers x and y from 0 to 3: sixteen
    // cells, less the hole and the void.
    EXPECT_EQ(Area(recipe(RecipeKind::GreaterExplosion, BurstAxis::Row, StoneType::Attack), Coord(1, 1)),
              "(0,0) (1,0) (2,0) (3,0) (0,1) (2,1) (3,1) (0,2) (1,2) (3,2) (0,3) (1,3) (2,3) (3,3)");
    std::vector<Coord> all;
    SpecialEffects::CollectRecipeArea(BoardText::Parse(SampleBoard), Coord(5, 5),
                                      recipe(RecipeKind::TotalCollapse, BurstAxis::Row, StoneType::Attack),
                                      all);
    // The whole 6x6 board, 36 cells, less one hole and one void. The anchor in the far corner does
    // not limit it.
    EXPECT_EQ(all.size(), 34u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The Detonator clears the higher special's own tier area at the anchor.
    FusionRecipe detonator =
        *SpecialEffects::FindRecipe(BoardText::ParseCell("R1"), BoardText::ParseCell("A3"));
    // The same seven cells as the tier-3 area at (1,1) in the test above, since the recipe carries
    // the tier of A3.
    EXPECT_EQ(Area(detonator, Coord(1, 1)), "(0,0) (1,0) (2,0) (0,1) (2,1) (0,2) (1,2)");
}

}  // namespace
}  // namespace Ombrel::Core
