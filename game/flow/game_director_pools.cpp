// The director's pool road: a tap or a completed hold on a vessel becomes one pool use of the
// session at once, without locking input, shown by one row of the Blow table.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/pool_actions.h"
#include "engine/runtime/world.h"
#include "game/board/camera_shake.h"
#include "game/flow/game_director.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"

namespace Ombrel::Game {

namespace {

// Milliseconds as seconds with at most one decimal: 3000 → "3", 2500 → "2.5".
std::string SecondsText(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms / 1000.0);
    std::string out = text;
    // The rounding comes first, so 2960 prints as "3.0" and then loses its tail to become "3"; 0
    // gives "0".
    if (out.size() > 2 && out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

}  // namespace

// Turns an outcome into plain data and plays nothing itself. It starts from a blow at the boss in
// the vessel's colour, and each case overrides only what differs. An uncharged use is told apart
// by Action, a charged one by Charge.
GameDirector::Blow GameDirector::Describe(const Core::PoolOutcome& outcome, Engine::Colour colour) const {
    Blow blow;
    blow.Target = BossAnchor ? BossAnchor : BossFill();
    blow.Tint = colour;
    const std::string secs = SecondsText(outcome.BoughtMs);
    // Redirects the blow to the player's bar but keeps the colour passed in, unlike resonance,
    // which replaces the tint as well.
    auto toPlayer = [&] {
        blow.Target = PlayerBar();
        blow.Kind = StrikeFx::Kind::Flash;
    };
    // Time bought for the weave: a gold slash into the board, which pulses.
    auto resonance = [&] {
        blow.Cast = ClipOf(&AudioCues::CastResonance);
        blow.Target = BoardAnchor;
        blow.Kind = StrikeFx::Kind::GoldSlash;
        blow.Tint = Gold;
        blow.PulseBoard = true;
    };
    if (!outcome.Charged) {
        switch (outcome.Action) {
            case Core::PoolAction::Finisher:
                blow.Word =
                    outcome.Staggered ? "Break!" : Core::PoolActions::Name(Core::PoolAction::Finisher);
                blow.Cast = ClipOf(&AudioCues::CastMomentum);
                blow.Landed = ClipOf(&AudioCues::StrikeSlash);
                break;
            case Core::PoolAction::Brace:
                // The count shows from two blocks up: 1 gives "Braced", 2 gives "Braced ×2".
                blow.Word = outcome.Blocks >= 2 ? "Braced \u00d7" + std::to_string(outcome.Blocks) : "Braced";
                blow.Cast = ClipOf(&AudioCues::CastGuard);
                toPlayer();
                break;
            case Core::PoolAction::Restore:
                // A ward takes the word even when health came back too; the heal cue below depends
                // on Healed alone and still plays then.
                blow.Word = outcome.Warded        ? std::string("Warded")
                            : outcome.Healed >= 1 ? "Restore +" + std::to_string(outcome.Healed)
                                                  : std::string("Restore");
                blow.Cast = ClipOf(&AudioCues::CastEssence);
                if (outcome.Healed >= 1) blow.Landed = ClipOf(&AudioCues::Heal);
                toPlayer();
                break;
            case Core::PoolAction::ManaStorm:
                // A stagger outranks a dispel in the word, yet the board still pulses for what was
                // cleansed.
                blow.Word = outcome.Staggered ? std::string("Break!")
                            : !outcome.Cleansed.empty()
                                ? std::string("Mana Storm  \u00b7  dispelled")
                                : Core::PoolActions::Name(Core::PoolAction::ManaStorm);
                blow.Cast = ClipOf(&AudioCues::CastMana);
                blow.Kind = StrikeFx::Kind::Lightning;
                blow.Landed = ClipOf(&AudioCues::StrikeLightning);
                blow.PulseBoard = !outcome.Cleansed.empty();
                break;
            // The remaining uncharged action buys time: BoughtMs of 2500 reads "+2.5 s".
            default:
                blow.Word = "+" + secs + " s";
                resonance();
                break;
        }
        return blow;
    }
    switch (outcome.Charge) {
        case Core::Charge::Rampage:
            blow.Word = "Rampage";
            blow.Cast = ClipOf(&AudioCues::CastMomentum);
            blow.Landed = ClipOf(&AudioCues::StrikeSlash);
            break;
        case Core::Charge::Shieldstorm:
            blow.Word = "Shieldstorm \u00d7" + std::to_string(outcome.Blocks);
            blow.Cast = ClipOf(&AudioCues::CastGuard);
            toPlayer();
            break;
        case Core::Charge::Bloodlust:
            // The blood paid is shown as a loss, so Blood 12 reads "Bloodlust · −12"; with none
            // paid the name stands alone.
            blow.Word = outcome.Blood >= 1 ? "Bloodlust  \u00b7  \u2212" + std::to_string(outcome.Blood)
                                           : "Bloodlust";
            blow.Cast = ClipOf(&AudioCues::CastEssence);
            blow.Tint = HarmColour;
            blow.Landed = ClipOf(&AudioCues::StrikeSlash);
            break;
        case Core::Charge::Shock:
            blow.Word = "Shock  \u00b7  " + secs + " s";
            blow.Cast = ClipOf(&AudioCues::CastMana);
            blow.Kind = StrikeFx::Kind::Lightning;
            blow.Landed = ClipOf(&AudioCues::StrikeLightning);
            break;
        default:
            blow.Word = "Stillness  \u00b7  " + secs + " s";
            resonance();
            break;
    }
    return blow;
}

// Applies the use to the session at once and lets the display catch up. For a strike, the boss and
// the damage total are held back until OnStrikeLanded; any other use shows its result immediately.
void GameDirector::UsePool(Core::StoneType type, bool charged) {
    if (!_session || !Ready()) return;
    PoolVessel* vessel = VesselOf(type);
    // Read before the use, because the session's total may already include the new damage
    // afterwards.
    const std::int32_t damageBefore = _session->Totals.Damage;
    // Held before the session changes. The release comes on refusal, at once for a use that does
    // not strike, or otherwise when the strike lands.
    HoldBoss();
    const Core::PoolOutcome outcome = _session->UsePool(Tick(), type, charged);
    if (!outcome.Used) {
        ReleaseBoss();
        Cue(&AudioCues::MoveRefused);
        return;
    }
    // A charged use strikes only if it dealt damage, so a charge with Damage 0 releases the boss
    // now. Uncharged, the action alone decides, whatever the damage.
    const bool strikes = outcome.Charged ? outcome.Damage >= 1
                                         : outcome.Action == Core::PoolAction::Finisher ||
                                               outcome.Action == Core::PoolAction::ManaStorm;
    if (!strikes) ReleaseBoss();
    if (vessel) vessel->Trigger();
    // With 100 damage before a strike and 130 after it, the display stays at 100 until the blow
    // lands.
    ShowTotals(strikes ? damageBefore : _session->Totals.Damage);
    const Engine::Colour colour = AccentOf(type);
    Blow blow = Describe(outcome, colour);
    if (outcome.Blood >= 1 && vessel) BloodMotes(vessel, outcome.Blood);
    // Word and pulse are copied out here because the blow is moved into the routine below.
    const std::string word = blow.Word;
    const bool pulse = blow.PulseBoard;
    StartRoutine(Spend(vessel, std::move(blow), strikes, outcome.Charged));
    Say(word, colour);
    if (pulse) PulseMarks();
    ShowBoss();
    _tally.Note(outcome);
    // A use may lift a drain, break a wave or fell the boss.
    DrainBossEvents();
    // Checked after the events are drained, since they may have ended the stage; EndStage collects
    // the reward for its own callout.
    if (!_stageOver) SayRewards(Reward());
    PoolSpent.Raise(outcome);
}

// Vessel and blow are taken by value so that the routine owns them across its waits; a reference
// to the caller's blow would dangle once UsePool returned. The vessel is tested again after the
// wait because it may be gone by then.
Engine::Routine GameDirector::Spend(Engine::Ref<PoolVessel> vessel, Blow blow, bool strikes, bool charged) {
    const float gather = charged ? 0.05f : GatherSeconds;
    if (vessel) vessel->Gather(gather);
    if (!charged) Cue(&AudioCues::PoolGather);
    co_await Engine::WaitSeconds(gather);
    if (vessel) vessel->Release();
    Cue(blow.Cast);
    // Shared with the strike's callback, which may outlive this routine and this director.
    auto landed = std::make_shared<bool>(false);
    // Captures a checked reference to the director and a copy of the blow, so a late callback
    // finds either a live director or nothing to do.
    std::function<void()> onLanded = [self = Engine::Ref<GameDirector>(this), blow, strikes, landed] {
        if (self) self->OnStrikeLanded(blow, strikes, *landed);
    };
    Engine::Routine flight = Discharge(vessel.Get(), blow, std::move(onLanded));
    co_await std::move(flight);
    // Covers a flight that ended without reporting a landing. If the callback already ran, the
    // shared flag makes this call do nothing.
    OnStrikeLanded(blow, strikes, *landed);
}

// Can be reached both from the flight's callback and from the end of Spend; the flag is set before
// any effect, so the cues, the hit and the release happen once per blow.
void GameDirector::OnStrikeLanded(const Blow& blow, bool strikes, bool& landed) {
    if (landed) return;
    landed = true;
    Cue(blow.Landed);
    if (!strikes) return;
    if (Backdrop) Backdrop->Hit();
    Kick(0.8f);
    Cue(&AudioCues::AttackLanded);
    // Ends the hold begun in UsePool and refreshes the totals, which until now showed the damage
    // from before the strike.
    if (_session) {
        ReleaseBoss();
        ShowTotals();
    }
}

}  // namespace Ombrel::Game
