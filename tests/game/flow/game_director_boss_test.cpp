// The director's boss-event feedback: the callouts and cues of the boss's events and of each
// resolution step, and how placed afflictions are thrown.
#include <gtest/gtest.h>

#include "director_fixture.h"
#include "game/hud/boss_cast.h"

namespace Ombrel::Game::Testing {
namespace {

using Core::AfflictionKind;
using Core::Coord;
using Core::EncounterEvent;
using Core::EncounterEventKind;
using Core::StoneType;

// Hears each group of afflictions the director throws.
class SpyCast : public BossCast {
  public:
    // One call to Throw, kept whole so that tests can check how cells were grouped as well as
    // which were hit.
    struct Group {
        std::vector<Coord> Cells;
        AfflictionKind Kind;
    };
    // Replaces the real throw and only records it. The cells are copied out because a span does
    // not own them and may outlive its source.
    void Throw(std::span<const Coord> targets, AfflictionKind kind, int) override {
        Thrown.push_back({{targets.begin(), targets.end()}, kind});
    }
    std::vector<Group> Thrown;
};

// Wires spies into the director and gives it a session whose boss does nothing by itself. Tests
// then feed events through Play and read what the spies heard.
class DirectorBossTest : public DirectorTest {
  protected:
    DirectorBossTest() {
        Cues.Arm(World);
        Director.Audio = &Cues;
        Director.Callout = &Said;
        Director.Cast = &Cast;
        Step();
        // A quiet boss: the events below are the only ones.
        Core::BoardSession session = Core::BoardSession::Start(5);
        Core::BossScript script = Core::BossScript::Stage(1);
        // With no steps in its script the boss has no actions of its own to add to the events a
        // test plays. It also means that a Tell played here has no step behind it.
        script.Steps.clear();
        session.BeginEncounter(script, 0);
        Director.Adopt(std::move(session));
        Step();
        // Drops whatever starting and adopting the session caused, so that the counts in each test
        // begin at zero.
        Said.Heard.clear();
        Cues.Heard.clear();
    }

    // Queues the whole list before a single frame, so the director meets the events together and
    // in order. Grouping of placed afflictions depends on this: played one by one, they would
    // arrive in separate frames.
    void Play(std::vector<EncounterEvent> events) {
        for (EncounterEvent& event : events) Director.Session()->BossEvents.push_back(std::move(event));
        Step();
    }
    static EncounterEvent Event(EncounterEventKind kind) {
        EncounterEvent event;
        event.Kind = kind;
        return event;
    }
    static EncounterEvent Placed(AfflictionKind kind, Coord at) {
        EncounterEvent event = Event(EncounterEventKind::Placed);
        event.Affliction = kind;
        event.At = at;
        event.Level = 1;
        return event;
    }

    SpyCues& Cues = DirectorObject.AddComponent<SpyCues>();
    SpyCallout& Said = DirectorObject.AddComponent<SpyCallout>();
    SpyCast& Cast = World.CreateObject("Cast").AddComponent<SpyCast>();
};

// An empty Cue means that the row makes no check on sounds, while an empty Text does demand
// silence from the callouts.
struct EventCase {
    EncounterEvent Event;
    std::string Text;  // empty: no callout
    std::string Cue;
    bool Over = false;
};

TEST_F(DirectorBossTest, EachEventKindSaysAndSoundsItsOwnLine) {
    // Most kinds ignore most of these values. Pool and damage show in the Drained text, where
    // Attack and 2 give "−2 Momentum", and level shows in the wave text, where 3 gives
    // "Breakthrough 3".
    auto event = [](EncounterEventKind kind, StoneType pool = StoneType::Attack, int damage = 0,
                    int level = 0) {
        EncounterEvent e;
        e.Kind = kind;
        e.Pool = pool;
        e.Damage = damage;
        e.Level = level;
        return e;
    };
    // Built apart because the helper sets no affliction. Placing a drain names the pool it sits
    // on, here Defense, shown as Guard.
    EncounterEvent drain = event(EncounterEventKind::Placed, StoneType::Defense);
    drain.Affliction = AfflictionKind::Drain;
    const std::vector<EventCase> cases = {
        {.Event = event(EncounterEventKind::Drained, StoneType::Attack, 2),
         .Text = "Drained  \u00b7  \u22122 Momentum",
         .Cue = "ThreatPlaced"},
        {.Event = event(EncounterEventKind::Drained, StoneType::Rune, 30),
         .Text = "Drained  \u00b7  \u221230 Resonance",
         .Cue = "ThreatPlaced"},
        {.Event = drain, .Text = "Drain on Guard", .Cue = "ThreatPlaced"},
        {.Event = event(EncounterEventKind::DrainLifted, StoneType::Arcane),
         .Text = "Drain answered",
         .Cue = "ThreatAnswered"},
        {.Event = event(EncounterEventKind::Blocked), .Text = "Blocked", .Cue = "ThreatAnswered"},
        {.Event = event(EncounterEventKind::Escalated), .Text = "Corrupted", .Cue = "CorruptedStone"},
        {.Event = event(EncounterEventKind::WaveBroken, StoneType::Attack, 0, 3),
         .Text = "Breakthrough 3",
         .Cue = "BossDefeated"},
        {.Event = event(EncounterEventKind::Rotted), .Text = "", .Cue = ""},
        {.Event = event(EncounterEventKind::PlayerDown), .Text = "", .Cue = "PlayerDeath", .Over = true},
    };
    // All rows share one session, and StageOver is checked after each. The row that ends the stage
    // therefore comes last, as nothing in the loop begins a new one.
    for (const EventCase& c : cases) {
        Said.Heard.clear();
        Cues.Heard.clear();
        Play({c.Event});
        if (c.Text.empty()) {
            EXPECT_TRUE(Said.Heard.empty()) << c.Cue;
        } else {
            // Compares the full list, so a second callout for the same event fails too.
            EXPECT_EQ(Said.Texts(), std::vector<std::string>{c.Text});
        }
        if (!c.Cue.empty()) {
            EXPECT_EQ(Cues.Count(c.Cue), 1) << c.Text;
        }
        EXPECT_EQ(Director.StageOver(), c.Over) << c.Text;
    }
}

TEST_F(DirectorBossTest, DrainedCalloutsAreInTheHarmColour) {
    EncounterEvent drained = Event(EncounterEventKind::Drained);
    drained.Damage = 2;
    Play({drained});
    ASSERT_EQ(Said.Heard.size(), 1u);
    EXPECT_EQ(Said.Heard[0].Colour, Director.HarmColour);
}

TEST_F(DirectorBossTest, PlacedAfflictionsAreThrownTogetherAndAChangeOfKindThrowsTheEarlierGroup) {
    // Three Threats are gathered until the Frozen event changes the kind and sends them off as one
    // group. The Frozen cell is then thrown without a further change of kind, at the end of the
    // events.
    Play({Placed(AfflictionKind::Threat, {0, 0}), Placed(AfflictionKind::Threat, {1, 0}),
          Placed(AfflictionKind::Threat, {2, 0}), Placed(AfflictionKind::Frozen, {3, 3})});
    ASSERT_EQ(Cast.Thrown.size(), 2u);
    EXPECT_EQ(Cast.Thrown[0].Cells, (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Cast.Thrown[0].Kind, AfflictionKind::Threat);
    EXPECT_EQ(Cast.Thrown[1].Cells, (std::vector<Coord>{{3, 3}}));
    // The cue follows the events, not the throws: four placements sound four times though only two
    // groups fly.
    EXPECT_EQ(Cues.Count("ThreatPlaced"), 4);
}

TEST_F(DirectorBossTest, AWideWeakenThrowsFourGlyphs) {
    std::vector<EncounterEvent> events;
    // Seven cells of one kind, six along row 1 and one below, make a single group that is cut to
    // four glyphs. Which four are kept is not checked.
    for (int x = 0; x < 6; ++x) events.push_back(Placed(AfflictionKind::Weaken, {x, 1}));
    events.push_back(Placed(AfflictionKind::Weaken, {0, 2}));
    Play(events);
    ASSERT_EQ(Cast.Thrown.size(), 1u);
    EXPECT_EQ(Cast.Thrown[0].Cells.size(), 4u);
}

TEST_F(DirectorBossTest, TheBossFallingEndsTheStage) {
    Play({Event(EncounterEventKind::BossDown)});
    EXPECT_TRUE(Director.StageOver());
    EXPECT_EQ(Cues.Count("BossDefeated"), 1);
    // The stage is over in the frame that handles the event, and the ending is expected to be
    // running, with input locked, after one more.
    Step();
    EXPECT_TRUE(Director.Ending());
    EXPECT_TRUE(Drag.Locked);
}

TEST_F(DirectorBossTest, ATellWithoutAStepCuesTheQuickTelegraph) {
    EncounterEvent tell = Event(EncounterEventKind::Tell);
    tell.Text = "The Reader stirs";
    Play({tell});
    EXPECT_EQ(Cues.Count("QuickTelegraph"), 1);
}

// Step-began callouts, raised the way the board view raises them during a playback.
class DirectorStepTest : public DirectorBossTest {
  protected:
    static Core::ResolutionStep Cascade() {
        Core::ResolutionStep step;
        step.Kind = Core::StepKind::Cascade;
        return step;
    }
    // Wraps after six columns: size 8 gives {0, 0} to {5, 0}, then {0, 1} and {1, 1}. Only the
    // number of cells matters to the callouts.
    static Core::Pattern Row(int size) {
        std::vector<Coord> cells;
        for (int i = 0; i < size; ++i) cells.push_back({i % 6, i / 6});
        return Core::Pattern(StoneType::Attack, cells);
    }
};

TEST_F(DirectorStepTest, CascadesCountFromTheSecond) {
    // The count is carried from one raise to the next. The first cascade is called without a
    // number, and the second starts at ×2.
    for (int i = 0; i < 3; ++i) View.StepBegan.Raise(Cascade());
    EXPECT_EQ(Said.Texts(), (std::vector<std::string>{"Cascade", "Cascade \u00d72", "Cascade \u00d73"}));
    EXPECT_EQ(Said.Heard[0].Colour, GameDirector::Gold);
    EXPECT_EQ(Cues.Count("Cascade"), 3);
}

TEST_F(DirectorStepTest, LargePatternsAreCalledByTheirSize) {
    Core::ResolutionStep step;
    // The sizes sit on both edges of the word table: 4 is too small for a callout, and 12 keeps
    // the word of 9 while showing its own size.
    for (int size : {4, 5, 6, 7, 8, 9, 12}) step.Patterns.push_back(Row(size));
    View.StepBegan.Raise(step);
    EXPECT_EQ(Said.Texts(),
              (std::vector<std::string>{"5\u00d7 Good", "6\u00d7 Great", "7\u00d7 Awesome", "8\u00d7 Savage",
                                        "9\u00d7 Heroic", "12\u00d7 Heroic"}));
    EXPECT_TRUE(Said.Heard[0].Placed);
}

TEST_F(DirectorStepTest, DetonationsAndFusionsAreNamed) {
    Core::ResolutionStep step;
    for (auto kind : {Core::DetonationKind::LineBurst, Core::DetonationKind::Explosion,
                      Core::DetonationKind::ResonantCollapse, Core::DetonationKind::Recipe}) {
        Core::Detonation detonation;
        detonation.Kind = kind;
        step.Detonations.push_back(detonation);
    }
    // The last entry at this point is the Recipe one. The name must be set before the unnamed
    // detonation is added, since back() would then mean that one.
    step.Detonations.back().RecipeName = "Storm Lance";
    Core::Detonation unnamed;
    unnamed.Kind = Core::DetonationKind::Recipe;
    step.Detonations.push_back(unnamed);
    View.StepBegan.Raise(step);
    EXPECT_EQ(Said.Texts(), (std::vector<std::string>{"Line Burst", "Explosion", "Resonant Collapse",
                                                      "Storm Lance", "Fusion"}));
    // Five detonations in one step give five callouts but a single cue.
    EXPECT_EQ(Cues.Count("ComboDetonate"), 1);
}

TEST_F(DirectorStepTest, AnswersSayTheirWordUnlessTheyFellShort) {
    // At and To start out equal, so a jump made by this helper goes nowhere until To is changed.
    auto answer = [](AfflictionKind kind, Core::AnswerHow how = Core::AnswerHow::Matched, int shortfall = 0) {
        Core::AnswerEvent a;
        a.Kind = kind;
        a.Level = 1;
        a.How = how;
        a.Shortfall = shortfall;
        a.At = {1, 1};
        a.To = {1, 1};
        return a;
    };
    Core::ResolutionStep step;
    step.Answers = {answer(AfflictionKind::Weaken),
                    answer(AfflictionKind::Void),
                    answer(AfflictionKind::Frozen),
                    answer(AfflictionKind::Infection),
                    answer(AfflictionKind::Corruption, Core::AnswerHow::Remote),
                    answer(AfflictionKind::Threat),
                    answer(AfflictionKind::ArcaneThreat, Core::AnswerHow::BrokenEarly, 1),
                    answer(AfflictionKind::Infection, Core::AnswerHow::Jumped, 1)};
    // A jump is announced only when it reaches another cell. The same answer above, with To still
    // at {1, 1}, says nothing, and neither does the ArcaneThreat with its shortfall of 1. Nine
    // answers thus give seven words.
    Core::AnswerEvent jumped = answer(AfflictionKind::Infection, Core::AnswerHow::Jumped, 1);
    jumped.To = {2, 2};
    step.Answers.push_back(jumped);
    View.StepBegan.Raise(step);
    EXPECT_EQ(Said.Texts(), (std::vector<std::string>{"Woken", "Restored", "Released", "Cleansed", "Cleansed",
                                                      "Threat blocked", "Rot jumps"}));
}

TEST(DirectorWordsTest, PoolNamesAndWordsFollowTheirTables) {
    EXPECT_EQ(GameDirector::PoolName(StoneType::Attack), "Momentum");
    EXPECT_EQ(GameDirector::PoolName(StoneType::Defense), "Guard");
    EXPECT_EQ(GameDirector::PoolName(StoneType::Vitality), "Essence");
    EXPECT_EQ(GameDirector::PoolName(StoneType::Arcane), "Mana");
    EXPECT_EQ(GameDirector::PoolName(StoneType::Rune), "Resonance");
    // A value outside the table falls back to the same name as Rune.
    EXPECT_EQ(GameDirector::PoolName(static_cast<StoneType>(9)), "Resonance");
    // The word table itself has no lower limit and gives its first word for small sizes. Keeping
    // patterns of 4 silent is left to the step handler.
    EXPECT_EQ(GameDirector::Word(3), "Good");
}

}  // namespace
}  // namespace Ombrel::Game::Testing
