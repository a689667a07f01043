/*
 * Writes an encounter's numbers into the bar's labels and fills. Nothing here polls the encounter:
 * a change reaches the screen when Bind, Show, Release or LetGo runs, and Update only times out
 * the tell line. Awake has to come first, because it measures the full widths that Show scales.
 * Hold, Release and LetGo share one counter, which decides whether Show takes the boss's health
 * and waves live or from the captured values.
 */
#include "game/hud/boss_bar.h"

#include "engine/math/animation_math.h"
#include "engine/runtime/world.h"
#include "game/hud/readout_text.h"
#include "game/screens/screen_text.h"

namespace Ombrel::Game {

namespace {

// A fill's width as a share of its full width; a maximum of 0 or less leaves it as it is.
void ShowShare(const Engine::Ref<Engine::RectTransform>& fill, float fullWidth, int value, int maximum) {
    if (!fill || maximum <= 0) return;
    // The casts keep the fraction that integer division would drop: 30 of 120 gives 0.25. Values
    // below 0 or above the maximum stop at an empty or full bar.
    const float share = Engine::Clamp01(static_cast<float>(value) / static_cast<float>(maximum));
    fill->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, fullWidth * share);
}

}  // namespace

void BossBar::Awake() {
    if (BossFill) _bossWidth = BossFill->Size().x;
    if (PlayerFill) _playerWidth = PlayerFill->Size().x;
    ScreenText::Set(Tell, "");
}

void BossBar::Bind(const Core::Encounter* encounter) {
    ScreenText::Set(BossName, encounter ? ScreenText::Upper(encounter->Script.Name) : std::string());
    Show(encounter);
}

void BossBar::Show(const Core::Encounter* encounter) {
    if (!encounter) return;
    const int hp = Holding() ? _heldHp : encounter->BossHp();
    const int waves = Holding() ? _heldWaves : encounter->Waves();
    ShownBossHp = hp;
    ShowShare(BossFill, _bossWidth, hp, encounter->BossMaxHp());
    ShowShare(PlayerFill, _playerWidth, encounter->PlayerHp(), encounter->PlayerMaxHp());
    ReadoutText boss;
    // Waves count from 0 here, so with none broken the text reads WAVE 1.
    if (encounter->Script.Endless) boss << "WAVE " << waves + 1 << "  \xC2\xB7  ";
    ScreenText::Set(BossValue, (boss << hp << " / " << encounter->BossMaxHp()).View());
    ScreenText::Set(PlayerValue,
                    (ReadoutText() << encounter->PlayerHp() << " / " << encounter->PlayerMaxHp()).View());
    const int blocks = encounter->Blocks();
    ReadoutText block;
    if (blocks == 1) block << "BLOCK";
    if (blocks > 1) block << "BLOCK \xC3\x97" << blocks;
    ScreenText::Set(Blocks, block.View());
}

void BossBar::Hold(const Core::Encounter* encounter) {
    if (!encounter) return;
    // A nested hold must not capture again, or damage dealt since the first one would show early.
    if (_holds == 0) {
        _heldHp = encounter->BossHp();
        _heldWaves = encounter->Waves();
    }
    ++_holds;
}

void BossBar::Release(const Core::Encounter* encounter) {
    // Without this guard an unpaired release would take the count to −1, and the next hold would
    // skip its capture, which needs exactly 0.
    if (_holds > 0) --_holds;
    Show(encounter);
}

void BossBar::LetGo(const Core::Encounter* encounter) {
    _holds = 0;
    Show(encounter);
}

void BossBar::Say(std::string_view line) {
    if (!Tell || line.empty()) return;
    Tell->Text.assign(line);
    // A new line replaces the one on show and starts the full time again.
    _tellUntil = GetWorld().GetTime().TimeSinceStart() + TellSeconds;
}

void BossBar::Update() {
    if (Tell && !Tell->Text.empty() && GetWorld().GetTime().TimeSinceStart() >= _tellUntil)
        Tell->Text.clear();
}

}  // namespace Ombrel::Game
