// The director's boss-event feedback: what the player sees and hears of the boss's events and of
// each resolution step, the attack clip timed to land with the boss's step, the pre-impact cues, the
// drain gauges, and the decision that a stage is over.
#include <cmath>

#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/board/camera_shake.h"
#include "game/board/threat_marks.h"
#include "game/flow/game_director.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/boss_cast.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"

namespace Ombrel::Game {

using Core::AfflictionKind;
using Core::EncounterEventKind;

std::string GameDirector::Word(int size) {
    // Totals below 5 would read as "Good" too, but OnStepBegan, the caller in this code, asks only
    // for patterns of 5 stones or more.
    if (size <= 5) return "Good";
    if (size == 6) return "Great";
    if (size == 7) return "Awesome";
    if (size == 8) return "Savage";
    return "Heroic";
}

std::string GameDirector::Name(const Core::Detonation& detonation) {
    switch (detonation.Kind) {
        case Core::DetonationKind::LineBurst:
            return "Line Burst";
        case Core::DetonationKind::Explosion:
            return "Explosion";
        case Core::DetonationKind::ResonantCollapse:
            return "Resonant Collapse";
        default:
            // A recipe with no name still gets a word, so the callout that shows it is never
            // blank.
            return detonation.RecipeName.empty() ? "Fusion" : detonation.RecipeName;
    }
}

std::string GameDirector::PoolName(Core::StoneType pool) {
    switch (pool) {
        case Core::StoneType::Attack:
            return "Momentum";
        case Core::StoneType::Defense:
            return "Guard";
        case Core::StoneType::Vitality:
            return "Essence";
        case Core::StoneType::Arcane:
            return "Mana";
        default:
            // Any type without its own case above falls here, so a pool added later would be
            // announced under this name until it gets a case.
            return "Resonance";
    }
}

// The step the encounter's index stands on, or null when there is no fight, the script is empty or
// the index lies outside it. The pointer reaches into the session's own script, so use it at once
// and don't keep it across a change of session.
const Core::BossStep* GameDirector::NextStep() const {
    const Core::Encounter* encounter = _session ? _session->Encounter() : nullptr;
    if (!encounter || encounter->Script.Steps.empty()) return nullptr;
    // A negative index becomes a huge unsigned number here, so the one comparison below turns away
    // both ends of the range.
    const auto index = static_cast<std::size_t>(encounter->StepIndex());
    return index < encounter->Script.Steps.size() ? &encounter->Script.Steps[index] : nullptr;
}

Engine::Colour GameDirector::AccentOf(Core::StoneType type) const {
    const StoneCatalog* catalog = Catalog();
    // Without a catalogue the callouts still need a readable colour, hence the fallback.
    return catalog ? catalog->Accent(type) : Parchment;
}

Engine::Vector3 GameDirector::WorldOf(Core::Coord cell) const {
    if (!Board) return {};
    return Board->GetTransform().TransformPoint(Board->CellToLocal(cell));
}

Engine::Vector3 GameDirector::Centre(const std::vector<Core::Coord>& cells) const {
    // An empty list would divide by zero below; the board's own position stands in for the mean.
    if (cells.empty()) return Board ? Board->GetTransform().Position() : Engine::Vector3{};
    Engine::Vector3 sum{};
    for (Core::Coord cell : cells) sum = sum + WorldOf(cell);
    const float n = static_cast<float>(cells.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

void GameDirector::SayAt(const std::string& text, Engine::Colour colour, Engine::Vector3 world) {
    if (Callout) Callout->SlamAt(text, colour, world);
}

void GameDirector::Say(const std::string& text, Engine::Colour colour) {
    if (Callout) Callout->Slam(text, colour);
}

void GameDirector::Kick(float strength) {
    if (Shake) Shake->Kick(strength);
}

// Turns the session's queued events into looks, sounds and tally notes, in the order they were
// raised. EndPlayback calls it after clearing _resolving and before it sets the input lock from
// _stageOver, so a fall found here keeps the board locked and the rewards unsaid.
void GameDirector::DrainBossEvents() {
    const Core::Encounter* encounter = _session ? _session->Encounter() : nullptr;
    if (!encounter) return;
    // Taken out first: a handler below may reach the session again.
    std::vector<Core::EncounterEvent> events = std::move(_session->BossEvents);
    // A vector that was moved from is valid but its contents are unspecified; clearing it makes
    // sure no event is played twice.
    _session->BossEvents.clear();
    for (const Core::EncounterEvent& event : events) {
        switch (event.Kind) {
            case EncounterEventKind::Tell: {
                SayBoss(event.Text);
                // May be null; the tell is then still spoken and sounded with the quick cue, but
                // no cast is formed.
                const Core::BossStep* step = NextStep();
                if (Backdrop) Backdrop->Telegraph(step && step->Kind == AfflictionKind::ArcaneThreat);
                Cue(step && step->Level > 1 ? &AudioCues::HeavyTelegraph : &AudioCues::QuickTelegraph);
                if (step) FormCast(*step);
                break;
            }
            case EncounterEventKind::Placed:
                // A drain is aimed at a pool and not at a cell, so it is thrown at once and never
                // joins the _placed group.
                if (event.Affliction == AfflictionKind::Drain) {
                    if (Backdrop) Backdrop->Release();
                    Cue(&AudioCues::ThreatPlaced);
                    ThrowDrain(event.Pool, event.Level);
                    Say("Drain on " + PoolName(event.Pool), AccentOf(event.Pool));
                    break;
                }
                // One throw carries a single kind and level, so a change of kind sends off the
                // group gathered so far. Weaken, Weaken, Void gives a throw of two cells, then a
                // throw of one.
                if (!_placed.empty() && event.Affliction != _placedKind) ThrowPlaced();
                _placed.push_back(event.At);
                _placedKind = event.Affliction;
                _placedLevel = event.Level;
                if (event.Affliction == AfflictionKind::Void && Board) Board->Vanish(event.At);
                if (Backdrop) Backdrop->Release();
                Cue(&AudioCues::ThreatPlaced);
                break;
            case EncounterEventKind::Detonated:
                if (_ledger) _ledger->Detonate(event.At, event.Damage);
                if (Input) Input->Interrupt();
                Kick(0.7f);
                if (Backdrop) Backdrop->Release();
                Cue(&AudioCues::ThreatPlaced);
                break;
            case EncounterEventKind::BossDown:
                if (Backdrop) Backdrop->Hit();
                Cue(&AudioCues::BossDefeated);
                _tally.NoteStageCleared(_session->Stage());
                // From here Ready() is false, which refuses moves and weave ends. The loop still
                // runs on, so events queued behind the fall get their feedback as well.
                _stageOver = true;
                break;
            case EncounterEventKind::PlayerDown:
                Cue(&AudioCues::PlayerDeath);
                _stageOver = true;
                break;
            case EncounterEventKind::Blocked:
                // The one event kind this loop hands to the tally itself; a cleared stage and the
                // encounter as a whole are noted through calls of their own.
                _tally.Note(event);
                DeflectCast();
                Say("Blocked", AccentOf(Core::StoneType::Defense));
                Cue(&AudioCues::ThreatAnswered);
                Kick(0.25f);
                break;
            case EncounterEventKind::Escalated:
                ReleaseMark(event.At, false);
                SayAt("Corrupted", AccentOf(Core::StoneType::Vitality), WorldOf(event.At));
                Kick(0.2f);
                Cue(&AudioCues::CorruptedStone);
                break;
            case EncounterEventKind::WaveBroken:
                Say("Breakthrough " + std::to_string(event.Level), Gold);
                if (Backdrop) Backdrop->Release();
                Kick(0.6f);
                Cue(&AudioCues::BossDefeated);
                break;
            case EncounterEventKind::Drained: {
                PoolVessel* vessel = VesselOf(event.Pool);
                if (vessel) vessel->ClearDrain();
                DrainMotes(vessel, event.Pool, event.Damage);
                ShowTotals();
                // U+2212, the minus sign, with two blanks each side of the middle dot.
                Say("Drained  \u00b7  \u2212" + std::to_string(event.Damage) + " " + PoolName(event.Pool),
                    HarmColour);
                if (Backdrop) Backdrop->Release();
                Cue(&AudioCues::ThreatPlaced);
                break;
            }
            case EncounterEventKind::DrainLifted:
                if (PoolVessel* vessel = VesselOf(event.Pool)) vessel->ClearDrain();
                Say("Drain answered", AccentOf(event.Pool));
                Cue(&AudioCues::ThreatAnswered);
                break;
            default:
                break;
        }
    }
    _tally.NoteEncounter(_session->Encounter(), _session->Stage());
    // The last group has no change of kind after it to send it off, so it is thrown here.
    ThrowPlaced();
    ShowBoss();
}

void GameDirector::OnDrainLanded(Core::StoneType pool) {
    const Core::Encounter* encounter = _session ? _session->Encounter() : nullptr;
    PoolVessel* vessel = VesselOf(pool);
    // The drain may be over by the time it lands; a gauge opened then would show a threat that no
    // longer exists.
    if (vessel && encounter && encounter->Draining()) vessel->ShowDrain(DrainRune);
}

void GameDirector::SoundTheAnchors() {
    if (!Audio || !_session) return;
    // The list is a member only so that its storage is reused between calls; it must start empty
    // or earlier cues would sound again.
    _due.clear();
    _anchors.Scan(_session->Board(), Tick(), Audio->PreImpactLeadMs, _due);
    for (const ImpactAnchors::Anchor& anchor : _due)
        Cue(anchor.Heavy() ? &AudioCues::PreImpactHeavy : &AudioCues::PreImpactQuick);
}

void GameDirector::ThrowPlaced() {
    if (_placed.empty()) return;
    if (_placed.size() > 4 && _placedKind == Core::AfflictionKind::Weaken) {
        // Four glyphs fly; the rest of a wide weaken shows its marks at once.
        if (ThreatMarks* marks = Marks())
            for (std::size_t i = 4; i < _placed.size(); ++i) marks->Arrive(_placed[i]);
        _placed.resize(4);
    }
    if (Cast) Cast->Throw(_placed, _placedKind, _placedLevel);
    _placed.clear();
}

// Null when there is no vessel for the pool, so callers check before they touch it.
PoolVessel* GameDirector::VesselOf(Core::StoneType pool) const {
    return EnergyLedger::VesselOf(Hud.Get(), pool);
}

// Moves the open drain gauges along with the board tick. It never opens one, which is
// OnDrainLanded's part, and it closes a gauge whose pool is no longer the one being drained.
void GameDirector::SyncDrain() {
    const Core::Encounter* encounter = _session ? _session->Encounter() : nullptr;
    if (!encounter || !Hud) return;
    for (std::size_t i = 0; i < Core::StoneTypes::All.size(); ++i) {
        PoolVessel* vessel = VesselOf(Core::StoneTypes::All[i]);
        if (!vessel || !vessel->Draining) continue;
        if (encounter->Draining() && encounter->DrainPool() == Core::StoneTypes::All[i]) {
            // The first operand is widened before the subtraction, so the difference is taken in
            // double and can't overflow a 32-bit tick.
            const double span =
                static_cast<double>(encounter->DrainDeadlineTick()) - encounter->DrainStartTick();
            // The share of time left, 1 at the start and 0 at the deadline. With a start of 2000,
            // a deadline of 6000 and a tick of 3000, it is 1 − 1000 / 4000 = 0.75. A span of zero
            // or less counts as run out, which also avoids the division.
            const double left =
                span > 0 ? 1.0 - (Tick() - static_cast<double>(encounter->DrainStartTick())) / span : 0;
            vessel->SetDrain(static_cast<float>(left));
        } else {
            vessel->ClearDrain();
        }
    }
}

// Starts the attack clip ahead of the boss's step so that its blow meets the step's tick, and
// lands it once the encounter reports the step. The landing check comes first because the test
// after it returns while a clip is still attacking.
void GameDirector::DriveAttack() {
    const Core::Encounter* encounter = _session ? _session->Encounter() : nullptr;
    if (!Backdrop || !encounter || _stageOver || _ending || _resolving) return;
    // The landed count was stored at launch; any change since then means the step this clip was
    // started for has struck.
    if (Backdrop->Attacking() && encounter->StepsLanded() != _attackLandedAt) {
        Backdrop->Land();
        _attackLaunched = false;
    }
    if (encounter->Over() || Backdrop->Transitioning() || Backdrop->Attacking() || Backdrop->Recovering())
        return;
    const Core::BossStep* step = NextStep();
    // A launched step is remembered by its index, so a clip that ends before its step lands isn't
    // started a second time for it.
    if (!step || step->IsRest() || (_attackLaunched && _attackStepIndex == encounter->StepIndex())) return;
    const auto lead = static_cast<std::int32_t>(std::nearbyint(Backdrop->AttackLeadSeconds() * 1000.0));
    const std::int32_t until = encounter->NextStepTick() - Tick();
    // Too early while more than the lead remains, and too late once the step is due.
    if (until < 1 || until > lead) return;
    _attackLaunched = true;
    _attackStepIndex = encounter->StepIndex();
    _attackLandedAt = encounter->StepsLanded();
    // Frames rarely fall exactly on the lead, so the clip is told how late it starts. With a lead
    // of 600 ms and 580 ms to go, it gets 0.02 s.
    Backdrop->BeginAttack(static_cast<float>(lead - until) / 1000.0f);
}

void GameDirector::OnStepBegan(const Core::ResolutionStep& step) {
    // Counted and reported before the callout check, so the stuck-lock guard sees progress even in
    // a scene without callouts.
    ++_stepsShown;
    Progress("the board view's playback");
    if (!Callout) return;
    if (step.Kind == Core::StepKind::Cascade) {
        // PlayResolution sets the count to 0 for each playback. The first cascade finds 0 and says
        // plain "Cascade"; the second finds 1, raises the count to 2 and says "Cascade ×2".
        const int before = _cascades++;
        Say(before == 0 ? std::string("Cascade") : "Cascade \u00d7" + std::to_string(_cascades), Gold);
        Cue(&AudioCues::Cascade);
    }
    if (!step.Forged.empty()) Cue(&AudioCues::SpecialForged);
    if (!step.Detonations.empty()) Cue(&AudioCues::ComboDetonate);
    for (const Core::Pattern& pattern : step.Patterns)
        if (pattern.Size() >= 5)
            SayAt(std::to_string(pattern.Size()) + "\u00d7 " + Word(pattern.Size()), Parchment,
                  Centre(pattern.Cells()));
    for (const Core::Detonation& detonation : step.Detonations)
        SayAt(Name(detonation), Catalog() ? AccentOf(detonation.Type) : Gold, WorldOf(detonation.Anchor));
    for (const Core::AnswerEvent& answer : step.Answers) {
        // A temporary affliction is built only to ask which stone type answers it; the word then
        // takes that type's accent.
        const Engine::Colour colour = AccentOf(Core::Affliction(answer.Kind, answer.Level, 0).AnsweredBy());
        if (answer.How == Core::AnswerHow::Jumped) {
            // A jump is announced at the cell it reached; one that stays on its own cell says
            // nothing.
            if (answer.To != answer.At) SayAt("Rot jumps", colour, WorldOf(answer.To));
            continue;
        }
        // An answer that fell short hasn't removed the threat, so no word claims that it did.
        if (answer.Shortfall != 0) continue;
        const char* word = "Threat blocked";
        switch (answer.Kind) {
            case AfflictionKind::Weaken:
                word = "Woken";
                break;
            case AfflictionKind::Void:
                word = "Restored";
                break;
            case AfflictionKind::Frozen:
                word = "Released";
                break;
            case AfflictionKind::Infection:
            case AfflictionKind::Corruption:
                word = "Cleansed";
                break;
            default:
                break;
        }
        SayAt(word, colour, WorldOf(answer.At));
    }
}

void GameDirector::OnFell(const Core::ResolutionStep& step) {
    // Passes the current wait's label back unchanged: a fall restarts the guard's count but isn't
    // a new thing to wait on.
    Progress(_waitingOn);
    if (_ledger) _ledger->OnFell(step);
    MarksFell(step);
}

}  // namespace Ombrel::Game
