// The energy ledger: where each dissolving stone's motes fly, debts to answered threats, and the
// shown board that follows the playback.
#include "game/flow/energy_ledger.h"

#include <gtest/gtest.h>

#include "director_fixture.h"

namespace Ombrel::Game::Testing {
namespace {

using Core::AnswerEvent;
using Core::AnswerHow;
using Core::Coord;
using Core::StoneType;

// Coordinates are {x, y} with y counted downwards: {1, 0} is the S of the first line and {5, 2}
// the V that ends the last.
constexpr const char* Plain = R"(A S V M R A
S V M R A S
V M R A S V)";

class EnergyLedgerTest : public BoardWorldTest {
  protected:
    EnergyLedgerTest() {
        // A ledger has no shown board until its first snapshot, and Threaten, Dissolve and
        // Afflicted all dereference Shown(), so this has to come before any of them.
        Ledger.Snapshot(Shown);
        View.Build(Shown);
        Step();
    }

    // A threat on the shown board, as the board the views show carries it.
    void Threaten(Coord at) {
        // Works on a copy and hands it back as a new snapshot. It starts from the ledger's current
        // board, not from the fixture's, so changes the ledger has already made are kept.
        Core::Board board = *Ledger.Shown();
        board[at] = board[at].With(Core::Affliction(Core::AfflictionKind::Threat, 1, 9000));
        Ledger.Snapshot(board);
    }
    // Every answer requires three stones. At the two motes a stone that these tests count on, a
    // full answer owes 3 × 2 = 6 motes.
    static AnswerEvent Answer(Coord at, AnswerHow how, int shortfall = 0, int damage = 0) {
        AnswerEvent answer;
        answer.At = at;
        answer.Kind = Core::AfflictionKind::Threat;
        answer.Level = 1;
        answer.How = how;
        answer.RequiredStones = 3;
        answer.Shortfall = shortfall;
        answer.Damage = damage;
        return answer;
    }
    // The type is read from the shown board at the moment of the call. Tests pass the same step
    // for each stone of one resolution, and its answers must open their debts only once.
    void Dissolve(const Core::ResolutionStep& step, Coord at) {
        Ledger.OnDissolved(step, at, (*Ledger.Shown())[at].Type, {});
    }
    // The frame limit turns a mote that never lands into a failed expectation instead of an
    // endless loop.
    void Land(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && Rig.Motes->InFlight() > 0; ++i) Step();
    }
    bool Afflicted(Coord at) const { return (*Ledger.Shown())[at].Affliction.Exists(); }

    Core::Board Shown = Core::BoardText::Parse(Plain);
    Engine::GameObject& BoardObject = World.CreateObject("Board");
    BoardView& View = BoardObject.AddComponent<BoardView>();
    DirectorHudRig Rig{World};
    // Declared last because members are built in declaration order and this one takes the view and
    // the rig's parts.
    EnergyLedger Ledger{&View, Rig.Hud, Rig.Motes, Rig.Orb, {1, 0, 0, 1}, {}};
};

// ToOrb and ToVessel add up to PerStone. With an orb, an Attack, Arcane or Rune stone sends it
// half, rounded down: of 5 motes 2 go to the orb and 3 to the vessel, and a single mote goes to
// the vessel.
struct ShareCase {
    StoneType Type;
    int PerStone;
    bool WithOrb;
    int ToOrb;
    int ToVessel;
};

TEST_F(EnergyLedgerTest, MotesGoToTheOrbForAttackingTypesAndTheRestToTheVessel) {
    const std::vector<ShareCase> cases = {
        {.Type = StoneType::Attack, .PerStone = 2, .WithOrb = true, .ToOrb = 1, .ToVessel = 1},
        {.Type = StoneType::Arcane, .PerStone = 2, .WithOrb = true, .ToOrb = 1, .ToVessel = 1},
        {.Type = StoneType::Rune, .PerStone = 2, .WithOrb = true, .ToOrb = 1, .ToVessel = 1},
        {.Type = StoneType::Defense, .PerStone = 2, .WithOrb = true, .ToOrb = 0, .ToVessel = 2},
        {.Type = StoneType::Vitality, .PerStone = 2, .WithOrb = true, .ToOrb = 0, .ToVessel = 2},
        {.Type = StoneType::Attack, .PerStone = 5, .WithOrb = true, .ToOrb = 2, .ToVessel = 3},
        {.Type = StoneType::Attack, .PerStone = 1, .WithOrb = true, .ToOrb = 0, .ToVessel = 1},
        {.Type = StoneType::Rune, .PerStone = 2, .WithOrb = false, .ToOrb = 0, .ToVessel = 2},
    };
    for (const ShareCase& c : cases) {
        // A new ledger for each case, since the orb is fixed at construction. The mote layer is
        // still the rig's, shared by all the cases.
        EnergyLedger ledger(&View, Rig.Hud, Rig.Motes, c.WithOrb ? Engine::Ref<AttackOrb>(Rig.Orb) : nullptr,
                            {}, {});
        ledger.Snapshot(Shown);
        Rig.Motes->PerStone = c.PerStone;
        Core::ResolutionStep step;
        ledger.OnDissolved(step, {0, 0}, c.Type, {});
        const int index = Core::StoneTypes::IndexOf(c.Type);
        EXPECT_EQ(Rig.Landing(Rig.Orb), c.ToOrb) << index << " per stone " << c.PerStone;
        EXPECT_EQ(Rig.Landing(Rig.Vessels[index]), c.ToVessel) << index << " per stone " << c.PerStone;
        // Clears the shared layer, or the next case would count this one's motes as well.
        Land();
    }
}

TEST_F(EnergyLedgerTest, ARemoteAnswerIsPaidFirstAndLiftedWhenItsLastMoteLands) {
    Threaten({5, 2});
    Core::ResolutionStep step;
    step.Answers = {Answer({5, 2}, AnswerHow::Remote)};
    // Three stones of 2 motes pay the 6 owed; nothing reaches the pools meanwhile.
    for (int x = 0; x < 3; ++x) Dissolve(step, {x, 0});
    EXPECT_EQ(Rig.ToBoard(), 6);
    EXPECT_EQ(Rig.Motes->InFlight(), 6);
    // A paid debt stays listed until its motes arrive. Sending a mote moves it from Owed to
    // InFlight, which is why the affliction still shows below with nothing left to pay.
    ASSERT_EQ(Ledger.Debts().size(), 1u);
    EXPECT_EQ(Ledger.Debts()[0].Owed, 0);
    EXPECT_EQ(Ledger.Debts()[0].InFlight, 6);
    Dissolve(step, {3, 0});
    EXPECT_EQ(Rig.ToBoard(), 6) << "the fourth stone pays the pools";
    EXPECT_TRUE(Afflicted({5, 2}));
    Land();
    EXPECT_FALSE(Afflicted({5, 2}));
    EXPECT_TRUE(Ledger.Debts().empty());
}

TEST_F(EnergyLedgerTest, ADirectAnswerLiftsWhenItsCellDissolvesWhateverIsOwed) {
    Threaten({2, 0});
    Core::ResolutionStep step;
    step.Answers = {Answer({2, 0}, AnswerHow::Matched)};
    // Two stones can send at most 4 of the 6 motes owed and nothing is given time to land, so only
    // the dissolving of the answered cell itself can explain the lift.
    Dissolve(step, {0, 0});
    EXPECT_TRUE(Afflicted({2, 0}));
    Dissolve(step, {2, 0});
    EXPECT_FALSE(Afflicted({2, 0}));
    EXPECT_TRUE(Ledger.Debts().empty());
}

TEST_F(EnergyLedgerTest, AShortAnswerHurtsThePlayerLateAndOwesOnlyForTheStonesThere) {
    Threaten({5, 2});
    Core::ResolutionStep step;
    step.Answers = {Answer({5, 2}, AnswerHow::BrokenEarly, 1, 4)};
    Dissolve(step, {0, 0});
    EXPECT_EQ(Rig.ToPlayer(), 4);
    // The layer also carries motes paying the debt, so a harm mote is told apart by the bar it
    // follows.
    const auto harm =
        std::find_if(Rig.Motes->Live().begin(), Rig.Motes->Live().end(),
                     [&](const EnergyMotes::Mote& mote) { return mote.Follow == Rig.PlayerBar; });
    ASSERT_NE(harm, Rig.Motes->Live().end());
    EXPECT_FLOAT_EQ(harm->Delay, 0.22f) << "the first harm mote waits 0.22 s";
    ASSERT_EQ(Ledger.Debts().size(), 1u);
    // The sum is checked because the one dissolved stone has already moved part of the debt into
    // flight.
    EXPECT_EQ(Ledger.Debts()[0].Owed + Ledger.Debts()[0].InFlight, 4) << "(3 - 1) stones × 2 motes";
}

TEST_F(EnergyLedgerTest, FallingStonesCarryTheirAfflictionAndDebtDown) {
    Threaten({1, 0});
    Core::ResolutionStep step;
    step.Answers = {Answer({1, 0}, AnswerHow::Remote)};
    // Any dissolving stone of the step opens the debt, which must exist before the fall for its
    // cell to be moved along. Left at {1, 0}, it would later lift the affliction from the wrong
    // cell.
    Dissolve(step, {4, 2});
    step.Falls = {Core::Fall{{1, 0}, {1, 2}}};
    Ledger.OnFell(step);
    EXPECT_TRUE(Afflicted({1, 2}));
    EXPECT_FALSE((*Ledger.Shown())[Coord(1, 0)].HasStone());
    ASSERT_EQ(Ledger.Debts().size(), 1u);
    EXPECT_EQ(Ledger.Debts()[0].Cell, (Coord{1, 2}));
}

TEST_F(EnergyLedgerTest, ADetonationReleasesAndHurtsAtOnceOnlyWithDamage) {
    Threaten({3, 1});
    Ledger.Detonate({3, 1}, 5);
    EXPECT_FALSE(Afflicted({3, 1}));
    EXPECT_EQ(Rig.ToPlayer(), 5);
    EXPECT_FLOAT_EQ(Rig.Motes->Live().front().Delay, 0) << "the first flies at once";
    // The five harm motes must be gone before the second round, which expects an empty layer.
    Land();
    Threaten({3, 1});
    Ledger.Detonate({3, 1}, 0);
    EXPECT_EQ(Rig.Motes->InFlight(), 0);
}

TEST_F(EnergyLedgerTest, DebtsThatCannotFlyAreSettledAtOnce) {
    Rig.Motes->MoteSprite = nullptr;  // the layer sends nothing
    Threaten({5, 2});
    Core::ResolutionStep step;
    step.Answers = {Answer({5, 2}, AnswerHow::Remote)};
    for (int x = 0; x < 3; ++x) Dissolve(step, {x, 0});
    // Checked without Land: the lift has to happen within the Dissolve calls.
    EXPECT_FALSE(Afflicted({5, 2})) << "no mote will ever land to lift it";
}

TEST_F(EnergyLedgerTest, EverythingIsSkippedWithoutViews) {
    EnergyLedger bare(nullptr, nullptr, nullptr, nullptr, {}, {});
    Core::ResolutionStep step;
    step.Falls = {Core::Fall{{0, 0}, {0, 1}}};
    bare.Swap({0, 0}, {1, 0});
    bare.OnFell(step);
    bare.OnDissolved(step, {0, 0}, StoneType::Attack, {});
    bare.Detonate({0, 0}, 3);
    EXPECT_EQ(bare.Shown(), nullptr);
    // Only the board is needed for bookkeeping: after a snapshot the swap takes effect even with
    // no view, and {0, 0} holds the S from {1, 0}.
    bare.Snapshot(Shown);
    bare.Swap({0, 0}, {1, 0});
    EXPECT_EQ((*bare.Shown())[Coord(0, 0)].Type, StoneType::Defense);
}

}  // namespace
}  // namespace Ombrel::Game::Testing
