/*
 * Turns the numbers the director passes in into label text, vessel levels and the countdown's
 * look. Configure() copies each type's cost, capacity and charge out of the ruleset, and
 * SetTotals() reads those copies, so the ruleset must be given before the totals that depend on
 * it. SetWindow() is the per-frame part: it fades the countdown, writes its text and chooses
 * between the steady look and the flicker.
 */
#include "game/hud/board_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/hud/readout_text.h"
#include "game/screens/screen_text.h"

namespace Ombrel::Game {

namespace {

constexpr int DefaultCost = 12;
constexpr std::size_t TypeCount = Core::StoneTypes::Count;
// The countdown's fade per second of scaled time, and the flicker's look.
constexpr float TimerFadeRate = 8;
constexpr Engine::Colour FlickerColour{1, 0.28f, 0.22f, 1};

template <class T>
T EntryOf(const std::vector<T>& entries, Core::StoneType type, T fallback) {
    const int i = Core::StoneTypes::IndexOf(type);
    return i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)] : fallback;
}

void ShowNumber(const Engine::Ref<Engine::Label>& label, int value) {
    ScreenText::Set(label, (ReadoutText() << value).View());
}

// Seconds to two places, rounded to the nearest hundredth.
ReadoutText SecondsText(int milliseconds) {
    // The remainder is tested instead of adding 5 first, which could overflow near the largest
    // int. 1999 ms gives 199 + 1 = 200 hundredths and reads "2.00"; 64 ms gives 6 and reads
    // "0.06", with the zero added for a fraction below 10.
    const int hundredths = milliseconds > 0 ? milliseconds / 10 + (milliseconds % 10 >= 5 ? 1 : 0) : 0;
    const int fraction = hundredths % 100;
    ReadoutText text;
    text << hundredths / 100 << (fraction < 10 ? ".0" : ".") << fraction;
    return text;
}

}  // namespace

void BoardHud::Awake() {
    // The colour set on the label is kept, because the flicker overwrites it and the steady look
    // must bring it back.
    if (TimerText) _timerColour = TimerText->Colour;
}

void BoardHud::Configure(const Core::Ruleset* rules) {
    if (!rules) return;
    PoolCapacity = rules->PoolCapacity;
    constexpr std::size_t n = TypeCount;
    // A list of the wrong length is rebuilt, so the loop below can write every index.
    if (ActionCosts.size() != n) ActionCosts.assign(n, DefaultCost);
    if (PoolCapacities.size() != n) PoolCapacities.assign(n, PoolCapacity);
    if (Charges.size() != n) Charges.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const Core::StoneType type = Core::StoneTypes::All[i];
        ActionCosts[i] = rules->CostOf(type);
        PoolCapacities[i] = rules->CapacityOf(type);
        Charges[i] = rules->ChargeOf(type) != Core::Charge::None;
    }
}

int BoardHud::CostOf(Core::StoneType type) const {
    return EntryOf(ActionCosts, type, DefaultCost);
}
int BoardHud::CapacityOf(Core::StoneType type) const {
    return EntryOf(PoolCapacities, type, PoolCapacity);
}
bool BoardHud::ChargeOf(Core::StoneType type) const {
    return EntryOf<bool>(Charges, type, false);
}

void BoardHud::SetScored(bool scored) {
    ScreenText::Set(DamageLabel, scored ? "SCORE" : "DAMAGE");
}

void BoardHud::SetTotals(const Core::PayoutTotals& totals, int weaveCount) {
    SetTotals(totals, weaveCount, totals.Damage);
}

void BoardHud::SetTotals(const Core::PayoutTotals& totals, int weaveCount, int damageShown) {
    for (std::size_t i = 0; i < TypeCount; ++i) {
        const Core::StoneType type = Core::StoneTypes::All[i];
        const int value = totals.Pool(type);
        if (i < PoolValues.size()) ShowNumber(PoolValues[i], value);
        if (i < PoolVessels.size() && PoolVessels[i])
            PoolVessels[i]->Set(value, CostOf(type), CapacityOf(type), ChargeOf(type));
    }
    ShowNumber(DamageValue, damageShown);
    ShowNumber(WeaveValue, weaveCount);
}

std::string BoardHud::Seconds(int milliseconds) {
    return std::string(SecondsText(milliseconds).View());
}

void BoardHud::SetWindow(int remainingMs, int windowMs) {
    const bool window = remainingMs > 0 && windowMs > 0;
    if (TimerGroup) {
        const float step = TimerFadeRate * static_cast<float>(GetWorld().GetTime().DeltaTime());
        const float to = window ? 1.0f : 0.0f;
        // Moves at most 8 per second and never past the goal, so a full fade takes an eighth of a
        // second and stands still while scaled time does.
        TimerGroup->Alpha += std::clamp(to - TimerGroup->Alpha, -step, step);
    }
    if (!TimerText) return;
    ScreenText::Set(TimerText, SecondsText(window ? remainingMs : 0).View());
    // Strictly below: with the default 0.75, 750 ms left is steady and 749 flickers.
    Flickering = window && static_cast<float>(remainingMs) < FlickerBelow * 1000;
    if (!Flickering) {
        ShowTimerLook(_timerColour, 1);
        return;
    }
    // Unscaled time keeps the flicker going when the game is slowed or paused.
    const float time = static_cast<float>(GetWorld().GetTime().UnscaledTimeSinceStart());
    const bool bright = Engine::PerlinNoise(time * 37, 0.5f) > 0.45f;
    ShowTimerLook(FlickerColour.WithAlpha(bright ? 1.0f : 0.25f), bright ? 1.18f : 0.94f);
}

void BoardHud::ShowTimerLook(Engine::Colour colour, float scale) {
    TimerText->Colour = colour;
    TimerText->GetTransform().SetLocalScale({scale, scale});
}

std::string BoardHud::TimerShowing() const {
    return TimerText ? TimerText->Text : std::string();
}

}  // namespace Ombrel::Game
