/*
 * Builds the fixed boss scripts, each call returning a fresh copy the caller may alter. Stage
 * picks one by number, and the stage bosses share two helpers that fill in their common fields and
 * their steps. The steps stand in playing order, and one with a delay of 0 lands together with the
 * step before it, so moving or removing a step also shifts its neighbours.
 */
#include "core/boss_script.h"

#include <utility>

namespace Ombrel::Core {
namespace {

using K = AfflictionKind;

// Level, count and countdown are adjacent integers that the compiler can't tell apart, so check
// their order when adding a step: K::Threat, 1, 2, 7000 means level 1, count 2 and a countdown of
// 7000. Steps that stop early take the defaults, as the Weaken steps do with 6000.
BossStep Step(std::int32_t delayMs, std::string tell, AfflictionKind kind, std::int32_t level = 1,
              std::int32_t count = 1, std::int32_t countdownMs = 6000, StoneType pool = StoneType::Defense) {
    BossStep step;
    step.DelayMs = delayMs;
    step.Tell = std::move(tell);
    step.Kind = kind;
    step.Level = level;
    step.Count = count;
    step.CountdownMs = countdownMs;
    step.Pool = pool;
    return step;
}

// Gives each boss built through it a player health of 30. Fields not set here keep the defaults of
// BossScript unless the boss sets them afterwards.
BossScript Named(std::string name, std::int32_t maxHp, std::int32_t minCountdownMs, std::int32_t restMs) {
    BossScript script;
    script.Name = std::move(name);
    script.MaxHp = maxHp;
    script.PlayerMaxHp = 30;
    script.MinCountdownMs = minCountdownMs;
    script.RestMs = restMs;
    return script;
}

}  // namespace

// Accepts any number: below 2, zero and negatives included, gives the first boss, and 5 or more
// stays on the last. The minimum countdown falls by 500 with each new boss, from 6000 down to
// 4000.
BossScript BossScript::Stage(std::int32_t stage) {
    if (stage < 2) return TheReader();
    switch (stage) {
        case 2:
            return TheDrainer();
        case 3:
            return TheCorrupted();
        case 4:
            return TheWarden();
        default:
            return TheTrueForm();
    }
}

// The closing step has a tell but no affliction, a pattern the other stage bosses follow too.
BossScript BossScript::TheReader() {
    BossScript s = Named("The Reader", 150, 6000, 8000);
    s.Steps = {
        Step(5000, "It studies you \u2014 a single thread pulls taut.", K::Threat, 1, 1, 7000),
        Step(12000, "It reaches with both hands.", K::Threat, 1, 2, 7000),
        Step(10000, "It presses where you are thinnest.", K::Threat, 2, 1, 8000),
        Step(8000, "The Form draws breath.", K::None),
    };
    return s;
}

// The Drain step is the one that uses the pool argument. It names Defense outright, though that is
// also the default.
BossScript BossScript::TheDrainer() {
    BossScript s = Named("The Drainer", 220, 5500, 7000);
    s.Steps = {
        Step(5000, "The thread thins where you meant to pull.", K::Weaken, 1, 1),
        Step(9000, "It reaches for what you have banked.", K::Drain, 1, 1, 7000, StoneType::Defense),
        Step(9000, "A whole colour goes slack.", K::Weaken, 2, 1),
        Step(9000, "It presses harder.", K::Threat, 2, 1, 7000),
        Step(7000, "The Drainer gathers what it took.", K::None),
    };
    return s;
}

// The Threat with delay 0 has an empty tell because the Infection before it speaks for both;
// summing the delays puts the two at 21000. A delay given to it would separate the strike from its
// warning.
BossScript BossScript::TheCorrupted() {
    BossScript s = Named("The Corrupted", 300, 5000, 7000);
    s.InfectionMs = 8000;
    s.SpreadStrength = 1;
    s.Steps = {
        Step(5000, "Something sours beneath the weave.", K::Infection, 1, 1, 8000),
        Step(8000, "The thread thins where you meant to pull.", K::Weaken, 1, 1),
        Step(8000, "The rot deepens \u2014 and it strikes again.", K::Infection, 1, 1, 8000),
        Step(0, "", K::Threat, 2, 1, 7000),
        Step(9000, "More of the weave goes slack.", K::Weaken, 2, 1),
        Step(7000, "The rot settles, gathering.", K::None),
    };
    return s;
}

// Two Frozen steps and two Void steps each have a count of 2, so the script asks for four of each
// kind in one pass while MaxFrozen and MaxVoids stand at 2.
BossScript BossScript::TheWarden() {
    BossScript s = Named("The Warden", 400, 4500, 6000);
    s.MaxFrozen = 2;
    s.MaxVoids = 2;
    s.Steps = {
        Step(5000, "Frost creeps across the weave.", K::Frozen, 1, 2),
        Step(8000, "It strikes at what cannot flee.", K::Threat, 2, 1, 6500),
        Step(9000, "A thread is unmade \u2014 the board grows smaller.", K::Void, 1, 2),
        Step(9000, "The cold takes more ground, and something older stirs.", K::Frozen, 1, 2),
        Step(0, "", K::ArcaneThreat, 1, 2, 6500),
        Step(11000, "Another thread gone \u2014 it presses the frozen edge.", K::Void, 1, 2),
        Step(0, "", K::Threat, 2, 1, 6500),
        Step(7000, "The Warden stills, and the ice listens.", K::None),
    };
    return s;
}

// The one script here with Scored set, which the session acts on: NextStage empties the pools for
// it, and Score gives a real result instead of None.
BossScript BossScript::TheTrueForm() {
    BossScript s = Named("The True Form", 150, 4000, 6000);
    s.MaxFrozen = 3;
    s.MaxVoids = 3;
    s.EscalatesEachLoop = true;
    s.Endless = true;
    s.Scored = true;
    s.Steps = {
        Step(5000, "It opens without warning.", K::Threat, 2, 1, 7000),
        // Lands with the step before it, so this line is never heard.
        Step(0, "A thread is unmade \u2014 the board grows smaller.", K::Void, 2, 1),
        Step(8000, "Rot floods the space it took.", K::Infection, 2, 1, 7000),
        Step(0, "", K::ArcaneThreat, 2, 1, 7000),
        Step(8000, "A whole colour goes slack.", K::Weaken, 2, 1),
        Step(8000, "Another thread gone, and the rest freezes over.", K::Void, 2, 1),
        Step(0, "", K::Frozen, 1, 2),
        Step(10000, "It gathers everything it has left.", K::Threat, 3, 1, 8000),
        Step(7000, "The True Form pauses over what remains.", K::None),
    };
    return s;
}

// Filled in by hand instead of through Named, so the countdown minimum and the rest keep their
// defaults. It sets no steps, and Stage never returns it; a caller has to ask for it directly.
BossScript BossScript::TheLoom() {
    BossScript s;
    s.Name = "The Loom";
    s.MaxHp = 999;
    s.PlayerMaxHp = 30;
    s.SpreadStrength = 1;
    s.CorruptionDamage = 1;
    s.CorruptionTickMs = 1500;
    return s;
}

}  // namespace Ombrel::Core
