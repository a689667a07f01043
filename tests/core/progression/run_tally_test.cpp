/*
 * Checks how the tally turns resolutions, answers, pool uses, encounter looks and scores into a
 * map of stats. The helpers build outcomes with just the fields a test needs, which are passed to
 * Note and read back with Take or Of. Take hands over counts once and then starts them from zero,
 * while bests such as the largest pattern stay and are reported again. The flawless tests depend
 * on call order: BeginStage sets the starting point, later looks compare health with it, and
 * NoteStageCleared settles the stage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/boss_script.h"
#include "core/progression/run_tally.h"

namespace Ombrel::Core {
namespace {

// Lays the cells from x = 0 to the right, so the length given is the pattern size that
// LargestPattern reports.
Pattern Row(std::int32_t y, std::int32_t length) {
    std::vector<Coord> cells;
    for (std::int32_t x = 0; x < length; ++x) cells.emplace_back(x, y);
    return Pattern(StoneType::Attack, cells);
}

ResolutionStep Step(StepKind kind, std::vector<Pattern> patterns) {
    ResolutionStep step;
    step.Kind = kind;
    step.Patterns = std::move(patterns);
    return step;
}

// Resolution is an optional, so it has to be emplaced before its steps are set. The damage goes
// into the totals of the whole resolution, not into a step.
MoveOutcome Resolved(std::vector<ResolutionStep> steps, std::int32_t damage) {
    MoveOutcome outcome;
    outcome.Verdict = MoveVerdict::Resolved;
    outcome.Resolution.emplace();
    outcome.Resolution->Steps = std::move(steps);
    outcome.Resolution->Totals.Damage = damage;
    return outcome;
}

AnswerEvent Answer(AfflictionKind kind, AnswerHow how, std::int32_t level = 1, std::int32_t shortfall = 0) {
    AnswerEvent answer;
    answer.Kind = kind;
    answer.How = how;
    answer.Level = level;
    answer.Shortfall = shortfall;
    return answer;
}

// Set replaces an earlier value, so a stat listed twice would keep the last one.
StatMap Expected(std::initializer_list<StatMap::Entry> entries) {
    StatMap map;
    for (const auto& [stat, value] : entries) map.Set(stat, value);
    return map;
}

TEST(RunTallyTest, AResolutionAndTakingItTwice) {
    RunTally tally;
    // Patterns of five and three give a largest pattern of 5, and the single Cascade step gives
    // the 1 for MostCascades.
    tally.Note(Resolved({Step(StepKind::Weave, {Row(0, 5)}), Step(StepKind::Cascade, {Row(3, 3)})}, 17));
    EXPECT_EQ(tally.Take(), Expected({{Stat::Weaves, 1},
                                      {Stat::MostDamageInOneWeave, 17},
                                      {Stat::MostCascades, 1},
                                      {Stat::LargestPattern, 5}}));
    // The weave was handed over by the first Take, so just the three bests come back.
    EXPECT_EQ(
        tally.Take(),
        Expected({{Stat::MostDamageInOneWeave, 17}, {Stat::MostCascades, 1}, {Stat::LargestPattern, 5}}));
    // A quiet resolution hands over no zero bests.
    RunTally quiet;
    quiet.Note(Resolved({Step(StepKind::Weave, {Row(0, 3)})}, 0));
    EXPECT_EQ(quiet.Take(), Expected({{Stat::Weaves, 1}, {Stat::LargestPattern, 3}}));
    // An outcome without a resolution counts nothing.
    quiet.Note(MoveOutcome{});
    EXPECT_EQ(quiet.Take(), Expected({{Stat::LargestPattern, 3}}));
}

TEST(RunTallyTest, SpecialsAndDetonations) {
    ResolutionStep step = Step(StepKind::Weave, {Row(0, 7)});
    step.Forged.resize(2);
    // The higher tier comes first, so a tally that kept the last one seen would report 1 instead
    // of 3.
    step.Forged[0].Tier = 3;
    step.Forged[1].Tier = 1;
    step.Detonations.resize(3);
    RunTally tally;
    tally.Note(Resolved({step}, 0));
    EXPECT_EQ(tally.Of(Stat::SpecialsForged), 2);
    EXPECT_EQ(tally.Of(Stat::HighestTier), 3);
    EXPECT_EQ(tally.Of(Stat::SpecialsDetonated), 3);
}

TEST(RunTallyTest, Answers) {
    struct Case {
        AnswerEvent Event;
        std::vector<StatMap::Entry> Counts;
    };
    // A remote answer adds RemoteAnswers beside the stat of its kind, and the level is recorded
    // just for the two threat kinds. The last three rows, a shortfall, a threat broken early and a
    // jump, must add nothing.
    const Case cases[] = {
        {.Event = Answer(AfflictionKind::Threat, AnswerHow::Matched, 3),
         .Counts = {{Stat::ThreatsAnswered, 1}, {Stat::HighestThreatAnswered, 3}}},
        {.Event = Answer(AfflictionKind::ArcaneThreat, AnswerHow::Remote, 2),
         .Counts = {{Stat::RemoteAnswers, 1}, {Stat::ArcaneAnswered, 1}, {Stat::HighestThreatAnswered, 2}}},
        {.Event = Answer(AfflictionKind::Infection, AnswerHow::Remote),
         .Counts = {{Stat::RemoteAnswers, 1}, {Stat::InfectionsCleansed, 1}}},
        {.Event = Answer(AfflictionKind::Corruption, AnswerHow::Matched),
         .Counts = {{Stat::CorruptionsCleansed, 1}}},
        {.Event = Answer(AfflictionKind::Weaken, AnswerHow::Matched), .Counts = {{Stat::HollowWoken, 1}}},
        {.Event = Answer(AfflictionKind::Frozen, AnswerHow::Matched), .Counts = {{Stat::FrozenReleased, 1}}},
        {.Event = Answer(AfflictionKind::Void, AnswerHow::Remote),
         .Counts = {{Stat::RemoteAnswers, 1}, {Stat::VoidsRestored, 1}}},
        {.Event = Answer(AfflictionKind::Threat, AnswerHow::Remote, 2, 1), .Counts = {}},
        {.Event = Answer(AfflictionKind::Threat, AnswerHow::BrokenEarly, 2), .Counts = {}},
        {.Event = Answer(AfflictionKind::Corruption, AnswerHow::Jumped, 2), .Counts = {}},
    };
    for (const Case& c : cases) {
        // The step has no patterns, so the one weave is the whole result apart from what the
        // answer adds. Comparing the full map then also catches a stat that should not be there.
        ResolutionStep step = Step(StepKind::Weave, {});
        step.Answers.push_back(c.Event);
        RunTally tally;
        tally.Note(Resolved({step}, 0));
        StatMap expected = Expected({{Stat::Weaves, 1}});
        for (const auto& [stat, value] : c.Counts) expected.Set(stat, value);
        EXPECT_EQ(tally.Take(), expected)
            << static_cast<int>(c.Event.Kind) << " " << static_cast<int>(c.Event.How);
    }
}

TEST(RunTallyTest, PoolUsesEventsPoolsAndScore) {
    RunTally tally;
    // Used is left at its default, so the refused Brace must not show up in the counts.
    PoolOutcome refused;
    refused.Action = PoolAction::Brace;
    tally.Note(refused);
    // A charged use with Finisher as its action counts as one finisher, and the charge itself adds
    // no further entry.
    PoolOutcome rampage;
    rampage.Used = true;
    rampage.Charged = true;
    rampage.Charge = Charge::Rampage;
    rampage.Action = PoolAction::Finisher;
    tally.Note(rampage);
    PoolOutcome reweave;
    reweave.Used = true;
    reweave.Action = PoolAction::Reweave;
    tally.Note(reweave);
    EncounterEvent blocked;
    blocked.Kind = EncounterEventKind::Blocked;
    tally.Note(blocked);
    tally.Note(EncounterEvent{});
    // The five pools come first and damage last. The fullest pool holds 29 of 30 and the 99 is
    // damage, so no pool is at the brim.
    tally.NotePools(PayoutTotals{29, 0, 0, 0, 0, 99}, 30);
    // The run is unscored, so its 900 must not become the best score; 640 from the scored run
    // below does.
    tally.Note(RunScore(false, 900, 0, 0, 0));
    EXPECT_EQ(tally.Take(), Expected({{Stat::Finishers, 1}, {Stat::Reweaves, 1}, {Stat::Blocks, 1}}));
    // The fourth pool holds exactly 30, which shows that reaching the capacity is enough.
    tally.NotePools(PayoutTotals{0, 0, 0, 30, 0, 0}, 30);
    tally.Note(RunScore(true, 640, 2, 3, 5000));
    EXPECT_EQ(tally.Take(), Expected({{Stat::PoolAtBrim, 1}, {Stat::BestScore, 640}}));
}

class FlawlessTest : public ::testing::Test {
  protected:
    Encounter Fight = Encounter(BossScript::Stage(1), 5, 0);
    RunTally Tally;

    // Take empties the count, so each call reports the flawless clears since the call before.
    // GoogleTest builds a new fixture for each test, so neither Fight nor Tally carries over.
    std::int32_t Flawless() { return Tally.Take().Of(Stat::FlawlessClears); }
};

TEST_F(FlawlessTest, AStageWithoutEncounterIsFlawless) {
    Tally.BeginStage(nullptr);
    Tally.NoteEncounter(nullptr, 1);
    Tally.NoteStageCleared(1);
    EXPECT_EQ(Tally.Of(Stat::HighestStageCleared), 1);
    EXPECT_EQ(Flawless(), 1);
}

TEST_F(FlawlessTest, AHealthDropSeenAtALookSpoilsTheStageUntilTheNextBegins) {
    Tally.BeginStage(&Fight);
    Fight.HitPlayer(5, 0, nullptr);
    Tally.NoteEncounter(&Fight, 1);
    // No encounter is passed here, so the drop has to be remembered from the look just before.
    Tally.NoteStageCleared(1);
    EXPECT_EQ(Flawless(), 0);
    // The Take inside Flawless has already run, and the highest stage is still there because it is
    // a best.
    EXPECT_EQ(Tally.Of(Stat::HighestStageReached), 1);

    Encounter next(BossScript::Stage(2), 5, 0);
    Tally.BeginStage(&next);
    Tally.NoteEncounter(&next, 2);
    Tally.NoteStageCleared(2, &next);
    EXPECT_EQ(Flawless(), 1);
}

TEST_F(FlawlessTest, AHitInTheSameDrainAsTheBossFallingIsSeen) {
    Tally.BeginStage(&Fight);
    Tally.NoteEncounter(&Fight, 1);
    // One drain of events: the player is hit, then the boss falls; the drain's look comes after.
    Fight.HitPlayer(4, 0, nullptr);
    // Passing the encounter makes the clear take its own look at health, so the hit of 4 counts
    // although NoteEncounter comes afterwards.
    Tally.NoteStageCleared(1, &Fight);
    Tally.NoteEncounter(&Fight, 1);
    EXPECT_EQ(Flawless(), 0);
}

TEST_F(FlawlessTest, AHitHealedBeforeTheLookIsNotSeen) {
    Tally.BeginStage(&Fight);
    Fight.HitPlayer(4, 0, nullptr);
    // The heal of 4 undoes the hit of 4, so the next look finds the same health as at the start;
    // the tally compares levels and does not see single hits.
    Fight.Heal(4);
    Tally.NoteEncounter(&Fight, 1);
    Tally.NoteStageCleared(1, &Fight);
    EXPECT_EQ(Flawless(), 1);
}

}  // namespace
}  // namespace Ombrel::Core
