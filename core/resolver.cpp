/*
 * Turns a closed weave into a list of steps and totals while changing the board in place. A step
 * resolves answers, pays its patterns, collects blasts, pays for what those reached, empties the
 * cells, then drops and refills. Two cell sets link these stages, the cells consumed by patterns
 * and the cells reached by blasts, and they stay disjoint so that no cell pays twice. The woven
 * step adds forging and fusions; cascades follow until no pattern is left or the cap is met.
 * Paying and blasting read stones that FinishStep empties, so they must come before it.
 */
#include "core/resolver.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/answers.h"
#include "core/board_generator.h"
#include "core/pattern_finder.h"
#include "core/payout_calculator.h"
#include "core/special_effects.h"

namespace Ombrel::Core {
namespace {

// The pay of the step's patterns. A forge cell (immune) neither pays nor clears unless it holds a
// special of tier 2 or more, which must still detonate; a cell shared with an earlier pattern pays once;
// a silenced cell is cleared but pays nothing.
// The patterns then become the step's record.
void PayPatterns(const Board& board, const Ruleset& rules, std::vector<Pattern>&& patterns,
                 const CoordSet& immune, const Answers::Outcome& answers, CoordSet& consumed,
                 ResolutionStep& step) {
    step.Payouts.reserve(patterns.size());
    for (const Pattern& pattern : patterns) {
        std::int32_t whole = 0;
        std::int32_t hollow = 0;
        std::int32_t count = 0;
        for (Coord c : pattern.Cells()) {
            const Cell& cell = board[c];
            // Skipping before the Add keeps the forge cell out of consumed, so FinishStep leaves
            // it alone and DetonateTiers does not see it.
            if (immune.Contains(c) && !(cell.HasStone() && cell.Tier >= 2)) continue;
            if (!consumed.Add(c)) continue;
            // Tested after the Add: the silenced cell is already in consumed, so it is still
            // cleared and a later pattern cannot be paid for it.
            if (answers.Silenced.Contains(c)) continue;
            (cell.Affliction.IsHollow() ? hollow : whole) += rules.WeightOf(cell);
            ++count;
        }
        // A pattern whose cells were all shared, silenced or immune leaves no payout entry, though
        // it stays in the step's record.
        if (count < 1) continue;
        // Hollow weight is summed before it is cut: with the default rules, two whole plain stones
        // and one hollow give a count of 3 and a weight of 2 + 50 / 100 = 2.
        PayoutEntry entry =
            PayoutCalculator::ForGroup(rules, pattern.Type(), count, rules.WeightOf(whole, hollow));
        // Resolve gives no healing for an entry marked here.
        entry.Answered = answers.Spent.contains(pattern);
        step.Payouts.push_back(entry);
    }
    // Moved only after the loop, which still reads the patterns and looks them up in Spent.
    step.Patterns = std::move(patterns);
}

// The caller passes only tiers of 2 or more, so the last case stands for 4 and above.
DetonationKind KindOfTier(std::int32_t tier) {
    if (tier == 2) return DetonationKind::LineBurst;
    if (tier == 3) return DetonationKind::Explosion;
    return DetonationKind::ResonantCollapse;
}

// Every consumed special of tier 2 or more goes off, in board order; specials that a blast hits are
// only cleared, so blasts never chain.
void DetonateTiers(const Board& board, const CoordSet& immune, const CoordSet& consumed,
                   CoordSet& effectCells, ResolutionStep& step) {
    std::vector<Coord> area;
    consumed.ForEach([&](Coord c) {
        const Cell& cell = board[c];
        if (!cell.HasStone() || cell.Tier < 2) return;
        area.clear();
        SpecialEffects::CollectTierArea(board, c, cell.Tier, cell.Type, cell.Axis, area);
        Detonation detonation;
        detonation.Kind = KindOfTier(cell.Tier);
        detonation.Anchor = c;
        detonation.Tier = cell.Tier;
        detonation.Type = cell.Type;
        // The effect cells are shared by all blasts of the step, so a cell in two areas is listed
        // under the first one only.
        Resolver::AbsorbArea(board, area, immune, consumed, effectCells, detonation);
        step.Detonations.push_back(std::move(detonation));
    });
}

void TakeAnswers(Answers::Outcome& answers, ResolutionStep& step) {
    step.Answers = std::move(answers.Events);
    step.DamageToPlayer = answers.DamageToPlayer;
}

// The forging list: one special per forge cell, the first bound pattern there wins. Each forge cell
// becomes immune to the step's pay and blasts.
void ListForges(const Board& board, const Ruleset& rules, const WeaveState& weave,
                std::int32_t attackTierBonus, CoordSet& immune, ResolutionStep& step) {
    for (const BoundPattern& bound : weave.Bound) {
        if (!bound.CanForge) continue;
        std::int32_t tier = rules.TierForPatternSize(bound.Pattern.Size());
        // Tested before the bonus is added, so a pattern too small to forge stays so: by default
        // an Attack pattern of 4 gives tier 0 and is skipped, while one of 5 with a bonus of 1
        // forges tier 2.
        if (tier < 1) continue;
        if (attackTierBonus > 0 && bound.Pattern.Type() == StoneType::Attack)
            tier = std::min(rules.MaxTier, tier + attackTierBonus);
        // The Add both claims the cell and detects a second claim. It follows the other tests so
        // that a pattern that forges nothing never makes a cell immune.
        if (!immune.Add(bound.ForgeAt)) continue;
        // The special inherits the worst corruption among the pattern's cells: levels 1 and 3 give
        // 3, none gives 0. It is read now because the step clears those cells before the special
        // is placed.
        std::int32_t rot = 0;
        for (Coord c : bound.Pattern.Cells())
            if (board[c].Affliction.Kind == AfflictionKind::Corruption)
                rot = std::max(rot, board[c].Affliction.Level);
        ForgedSpecial forged;
        forged.At = bound.ForgeAt;
        forged.Type = bound.Pattern.Type();
        forged.Tier = tier;
        forged.Axis = bound.Axis;
        forged.FromPatternSize = bound.Pattern.Size();
        forged.InheritedRot = rot;
        step.Forged.push_back(forged);
    }
}

// Copies the patterns, since the weave is read-only here while the step's record takes ownership
// of its list. The order is kept, as it decides which pattern is paid for a shared cell.
std::vector<Pattern> BoundPatternsOf(const WeaveState& weave) {
    std::vector<Pattern> patterns;
    patterns.reserve(weave.Bound.size());
    for (const BoundPattern& bound : weave.Bound) patterns.push_back(bound.Pattern);
    return patterns;
}

// Every charged fusion fires its recipe over its area and both its stones; returns the tiers fused.
std::int32_t FireFusions(const Board& board, const WeaveState& weave, const CoordSet& immune,
                         const CoordSet& consumed, CoordSet& effectCells, ResolutionStep& step) {
    std::int32_t fusedTierSum = 0;
    std::vector<Coord> area;
    for (const ChargedFusion& fusion : weave.Fusions) {
        // Counted even if the blast clears nothing, so the multiplier depends on the fusions
        // alone.
        fusedTierSum += fusion.Recipe.TierSum;
        area.clear();
        SpecialEffects::CollectRecipeArea(board, fusion.Anchor, fusion.Recipe, area);
        // Both stones are added whatever shape the recipe has; AbsorbArea drops a cell that is
        // listed twice or already consumed.
        area.push_back(fusion.Anchor);
        area.push_back(fusion.Partner);
        Detonation detonation;
        detonation.Kind = DetonationKind::Recipe;
        detonation.Anchor = fusion.Anchor;
        detonation.RecipeName = fusion.Recipe.Name;
        detonation.Tier = fusion.Recipe.TierSum;
        detonation.Type = fusion.Recipe.CollectType;
        Resolver::AbsorbArea(board, area, immune, consumed, effectCells, detonation);
        step.Detonations.push_back(std::move(detonation));
    }
    return fusedTierSum;
}

// The forged specials take their cells on the cleared board, before it falls.
void PlaceForged(Board& board, ResolutionStep& step, const Resolver::ForgeHook& onForged) {
    // Taken by reference because the hollow flag is written back into the step's record, before
    // the hook sees it.
    for (ForgedSpecial& forged : step.Forged) {
        const Cell before = board[forged.At];
        Cell special = Cell::Special(forged.Type, forged.Tier, forged.Axis);
        // A hollow forge cell stays hollow; any other affliction there is dropped.
        if (before.Affliction.IsHollow()) {
            special = special.With(before.Affliction);
            forged.Hollow = true;
        }
        board[forged.At] = special;
        if (onForged) onForged(board, forged);
    }
}

}  // namespace

ResolutionResult Resolver::Resolve(Board& board, const Ruleset& rules, const WeaveState& weave,
                                   WeaveEndReason reason, Rng& refillRng, Rng& reshuffleRng,
                                   std::int32_t attackTierBonus, const ForgeHook& onForged) {
    ResolutionResult result;
    result.Reason = reason;
    result.MultiplierPct = 100;

    // The woven step takes index 0, so a cascade's number is also its position in Steps.
    WovenStep woven = ResolveWovenStep(board, rules, weave, refillRng, attackTierBonus, onForged);
    result.Steps.push_back(std::move(woven.Step));
    // Exactly MaxCascades cascades at most; patterns the last one leaves wait for the next weave.
    for (std::int32_t n = 1; n <= MaxCascades; ++n) {
        std::vector<Pattern> patterns = PatternFinder::FindAll(board);
        if (patterns.empty()) break;
        result.Steps.push_back(ResolveCascadeStep(board, rules, std::move(patterns), n, refillRng));
    }

    // Summed in 64 bits and clamped at the end, because the 32-bit damage of many steps could
    // overflow when added.
    std::int64_t damageToPlayer = 0;
    for (const ResolutionStep& step : result.Steps) {
        result.RawTotals.Add(step.Totals);
        damageToPlayer += step.DamageToPlayer;
    }
    result.DamageToPlayer = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        damageToPlayer, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));

    // The test also guards the division below. Each payout rounds down by itself: at 5 stones per
    // health, payouts of 3 and 4 stones heal 0, not 1.
    if (rules.SalveStonesPerHealth >= 1) {
        for (const ResolutionStep& step : result.Steps)
            for (const PayoutEntry& entry : step.Payouts)
                if (entry.Type == StoneType::Vitality && !entry.Answered)
                    result.Healing += entry.StoneCount / rules.SalveStonesPerHealth;
    }

    // With the default 10 percent per tier, a fused tier sum of 3 gives a multiplier of 130. It
    // scales Totals only; RawTotals, healing and damage to the player stay as they are.
    const std::int32_t rise = rules.FusionPerTierPct * woven.FusedTierSum;
    result.MultiplierPct = 100 + rise;
    result.Totals = rise != 0 ? result.RawTotals.Scaled(result.MultiplierPct) : result.RawTotals;

    // Checked once, on the board the last step left. The re-form draws from its own generator, so
    // it does not shift the refill draws of later weaves.
    if (!BoardGenerator::HasWeavableMove(board, rules)) {
        BoardGenerator::Reform(board, rules, reshuffleRng);
        result.BoardReformed = true;
    }
    return result;
}

Resolver::WovenStep Resolver::ResolveWovenStep(Board& board, const Ruleset& rules, const WeaveState& weave,
                                               Rng& refillRng, std::int32_t attackTierBonus,
                                               const ForgeHook& onForged) {
    WovenStep woven;
    ResolutionStep& step = woven.Step;
    step.Kind = StepKind::Weave;
    step.Index = 0;

    CoordSet immune(board);
    // Comes first because the answers, the pay and the blasts below all need the full set of forge
    // cells.
    ListForges(board, rules, weave, attackTierBonus, immune, step);

    std::vector<Pattern> patterns = BoundPatternsOf(weave);
    // Must run before PayPatterns, which moves the patterns away and reads the silenced cells and
    // spent patterns found here.
    Answers::Outcome answers = Answers::Resolve(board, rules, patterns, immune);

    CoordSet consumed(board);
    PayPatterns(board, rules, std::move(patterns), immune, answers, consumed, step);
    TakeAnswers(answers, step);

    CoordSet effectCells(board);
    // Needs the consumed set complete: it finds the specials to set off there, and blasts leave
    // out the cells already paid by patterns.
    DetonateTiers(board, immune, consumed, effectCells, step);
    woven.FusedTierSum = FireFusions(board, weave, immune, consumed, effectCells, step);

    // One call after both kinds of blast, so tier blasts and fusions share one payout per stone
    // type. It must precede FinishStep, which empties the cells and adds up the payouts.
    AddGroupedPayouts(board, rules, effectCells, step);
    FinishStep(board, rules, step, consumed, effectCells);
    // After the clearing, which would otherwise wipe a special forged on a consumed cell, and
    // before the fall, so that the special drops with the other stones.
    PlaceForged(board, step, onForged);

    SettleBoard(board, rules, step, refillRng);
    return woven;
}

ResolutionStep Resolver::ResolveCascadeStep(Board& board, const Ruleset& rules, std::vector<Pattern> patterns,
                                            std::int32_t index, Rng& refillRng) {
    ResolutionStep step;
    step.Kind = StepKind::Cascade;
    step.Index = index;
    // Cascades forge nothing, so no cell is immune.
    const CoordSet none(board);
    Answers::Outcome answers = Answers::Resolve(board, rules, patterns, none);
    CoordSet consumed(board);
    PayPatterns(board, rules, std::move(patterns), none, answers, consumed, step);
    TakeAnswers(answers, step);
    CoordSet effectCells(board);
    // When this is off, specials in the patterns still pay their weight and are cleared, but set
    // off no blast, and effectCells stays empty.
    if (rules.SpecialsDetonateInCascades) {
        DetonateTiers(board, none, consumed, effectCells, step);
        AddGroupedPayouts(board, rules, effectCells, step);
    }
    FinishStep(board, rules, step, consumed, effectCells);
    SettleBoard(board, rules, step, refillRng);
    return step;
}

void Resolver::AbsorbArea(const Board& board, const std::vector<Coord>& area, const CoordSet& immune,
                          const CoordSet& consumed, CoordSet& effectCells, Detonation& detonation) {
    for (Coord c : area) {
        if (immune.Contains(c) || consumed.Contains(c) || board[c].IsStateful()) continue;
        // A failed Add means an earlier blast, or the same area, has already taken the cell.
        if (!effectCells.Add(c)) continue;
        detonation.Cleared.push_back(c);
    }
    // Sorting makes the record independent of the order in which the area was collected.
    std::sort(detonation.Cleared.begin(), detonation.Cleared.end());
}

void Resolver::AddGroupedPayouts(const Board& board, const Ruleset& rules, const CoordSet& cells,
                                 ResolutionStep& step) {
    if (cells.Empty()) return;
    std::array<std::int32_t, StoneTypes::Count> whole{};
    std::array<std::int32_t, StoneTypes::Count> hollow{};
    std::array<std::int32_t, StoneTypes::Count> count{};
    cells.ForEach([&](Coord c) {
        const Cell& cell = board[c];
        if (!cell.HasStone()) return;
        const int i = StoneTypes::IndexOf(cell.Type);
        // A type outside StoneTypes::All has no slot in the arrays, so its stone is cleared
        // without pay.
        if (i < 0) return;
        const auto k = static_cast<std::size_t>(i);
        (cell.Affliction.IsHollow() ? hollow[k] : whole[k]) += rules.WeightOf(cell);
        ++count[k];
    });
    // Blasts that reach three Attack stones and two Rune stones add two entries, of counts 3 and
    // 2; types not hit add none.
    for (std::size_t k = 0; k < StoneTypes::All.size(); ++k)
        if (count[k] > 0)
            step.Payouts.push_back(PayoutCalculator::ForGroup(rules, StoneTypes::All[k], count[k],
                                                              rules.WeightOf(whole[k], hollow[k])));
}

void Resolver::FinishStep(Board& board, const Ruleset&, ResolutionStep& step, const CoordSet& consumed,
                          const CoordSet& effectCells) {
    CoordSet cleared = consumed;
    cleared.AddAll(effectCells);
    step.Cleared = cleared.ToList();
    step.Totals = PayoutTotals{};
    // Totals are rebuilt from the payouts, so every payout must be in the step by now.
    for (const PayoutEntry& entry : step.Payouts) PayoutCalculator::Apply(step.Totals, entry);
    // The last act of the step's accounting: from here on the cleared stones' types, tiers and
    // afflictions are gone from the board.
    for (Coord c : step.Cleared) board[c] = Cell::EmptyCell;
}

void Resolver::SettleBoard(Board& board, const Ruleset& rules, ResolutionStep& step, Rng& refillRng) {
    // At most one fall per stone; every cleared cell is refilled, unless the board held holes before.
    step.Falls.reserve(board.Cells().size() - step.Cleared.size());
    step.Spawns.reserve(step.Cleared.size());
    // Gravity goes first, so that the holes are at their final places when Refill fills them.
    ApplyGravity(board, step.Falls);
    Refill(board, refillRng, step.Spawns, rules);
}

void Resolver::ApplyGravity(Board& board, std::vector<Fall>& falls) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        // The stones, met from the bottom up, fill the slots (the cells that are not void) from the
        // bottom up. The next slot never lies above the stone being moved, so no stone is overwritten
        // before it is read.
        std::int32_t slot = board.Height() - 1;
        const auto skipVoids = [&] {
            while (slot >= 0 && board.At(x, slot).IsVoid()) --slot;
        };
        skipVoids();
        for (std::int32_t y = board.Height() - 1; y >= 0; --y) {
            if (!board.At(x, y).HasStone()) continue;
            if (y != slot) {
                // The source keeps a stale copy until a later stone or the loop over leftover
                // slots overwrites it. In a column of four with stones at 0 and 1, a void at 2 and
                // a hole at 3, stone 1 falls to 3, stone 0 to 1, and slot 0 is emptied.
                board.At(x, slot) = board.At(x, y);
                falls.push_back(Fall{Coord(x, y), Coord(x, slot)});
            }
            --slot;
            skipVoids();
        }
        // The slots left over are empty.
        for (; slot >= 0; --slot) {
            if (!board.At(x, slot).IsVoid()) board.At(x, slot) = Cell::EmptyCell;
        }
    }
}

void Resolver::Refill(Board& board, Rng& refillRng, std::vector<Spawn>& spawns, const Ruleset& rules) {
    const std::span<const std::int32_t> weights(rules.SpawnWeightPct);
    // Equal weights take the plain draw whatever their value, so all 50 and all 100 produce the
    // same stones from the same generator state.
    const bool weighted = Leans(weights);
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        // Numbers the column's new stones from 1 at the top; voids and standing stones do not
        // count.
        std::int32_t height = 0;
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (board.At(x, y).State != CellState::Empty) continue;
            const StoneType type = weighted ? Draw(refillRng, weights)
                                            : StoneTypes::All[static_cast<std::size_t>(refillRng.NextInt(5))];
            board.At(x, y) = Cell::Stone(type);
            spawns.push_back(Spawn{Coord(x, y), type, ++height});
        }
    }
}

bool Resolver::Leans(std::span<const std::int32_t> weights) {
    // A list of the wrong length counts as even, which sends Refill to the plain draw.
    if (weights.size() != static_cast<std::size_t>(StoneTypes::Count)) return false;
    return std::adjacent_find(weights.begin(), weights.end(), std::not_equal_to<>()) != weights.end();
}

StoneType Resolver::Draw(Rng& rng, std::span<const std::int32_t> weights) {
    std::int64_t total = 0;
    // A negative weight counts as 0 here and in the loop below; the two must agree, or the draw
    // would not match the shares.
    for (std::int32_t w : weights) total += std::max(0, w);
    // Without a positive weight the types are drawn evenly, since NextInt throws for a bound of 0.
    if (total <= 0) return StoneTypes::All[static_cast<std::size_t>(rng.NextInt(StoneTypes::Count))];
    // Weights are percentages; a sum past the generator's bound is held at it rather than wrapped.
    std::int64_t a = rng.NextInt(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
    // Walks the shares until the draw falls inside one: with weights 100, 100, 150, 100, 100 a
    // draw of 230 goes to 130, 30, then -120, which picks the third type.
    for (std::size_t i = 0; i < weights.size() && i < StoneTypes::All.size(); ++i) {
        a -= std::max(0, weights[i]);
        if (a < 0) return StoneTypes::All[i];
    }
    // Reached only if the list is longer than StoneTypes::All and the draw fell in the surplus.
    return StoneType::Rune;
}

}  // namespace Ombrel::Core
