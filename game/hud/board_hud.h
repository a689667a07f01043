#pragma once
// The board screen's fixed readouts: the five pool values, the damage (or score) and weave figures,
// and the weave window's countdown with its flicker near the end. It feeds each pool vessel its
// value, cost, capacity and charge flag. It holds no rules state: the director hands it the
// ruleset and the totals to show. It also carries, for the energy ledger, the player's bar, the
// stone art catalogue and two cue clips, which it does nothing with itself.

#include <memory>
#include <string>
#include <vector>

#include "core/payout_totals.h"
#include "core/ruleset.h"
#include "core/stone_type.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/colour.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/board/stone_catalog.h"
#include "game/hud/pool_vessel.h"

namespace Ombrel::Game {

class BoardHud : public Engine::Component {
  public:
    // In the order of StoneTypes::All (Attack … Rune); any slot may be empty.
    std::vector<Engine::Ref<PoolVessel>> PoolVessels;
    std::vector<Engine::Ref<Engine::Label>> PoolValues;
    std::vector<int> ActionCosts{12, 12, 12, 12, 12};
    int PoolCapacity = 30;  // for a type with no entry
    std::vector<int> PoolCapacities{30, 30, 30, 30, 30};
    std::vector<bool> Charges{false, false, false, false, false};
    // The damage (or score) figure, the weave count and the word above the figure.
    Engine::Ref<Engine::Label> DamageValue, WeaveValue, DamageLabel;
    Engine::Ref<Engine::Label> TimerText;
    Engine::Ref<Engine::CanvasGroup> TimerGroup;  // fades the countdown in and out
    float FlickerBelow = 0.75f;                   // seconds
    bool Flickering = false;                      // read-out
    // Where harm motes fly; the accents; the ledger's cues.
    Engine::Ref<Engine::RectTransform> PlayerBar;
    std::shared_ptr<const StoneCatalog> Catalog;
    Engine::Shared<Engine::AudioClip> ThreatAnsweredCue, PatternResolvedCue;

    // Takes each type's cost, capacity and charge from the ruleset; null is ignored.
    void Configure(const Core::Ruleset* rules);
    // A type's entry; 12, PoolCapacity and false past the arrays.
    int CostOf(Core::StoneType type) const;
    int CapacityOf(Core::StoneType type) const;
    bool ChargeOf(Core::StoneType type) const;
    // "SCORE" over the figure when the stage's boss is scored, else "DAMAGE".
    void SetScored(bool scored);
    void SetTotals(const Core::PayoutTotals& totals, int weaveCount);
    // damageShown lags the totals while a spend's strike has not yet landed.
    void SetTotals(const Core::PayoutTotals& totals, int weaveCount, int damageShown);
    // Every frame the director shows the weave window; 0 for either means no window.
    void SetWindow(int remainingMs, int windowMs);
    // The countdown's text (empty without a timer text).
    std::string TimerShowing() const;

    // Milliseconds as seconds with two decimals, to the nearest hundredth, halves up ("1.01" for
    // 1005 ms); 0 or less reads "0.00". Integer arithmetic, so no binary fraction tips a digit.
    static std::string Seconds(int milliseconds);

  protected:
    void Awake() override;

  private:
    void ShowTimerLook(Engine::Colour colour, float scale);

    Engine::Colour _timerColour = Engine::Colour::White();
};

}  // namespace Ombrel::Game
