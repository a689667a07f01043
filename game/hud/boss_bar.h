#pragma once
// The boss's name, health and broken waves, the player's health, the blocks held and the boss's
// spoken tell line. While a move or a strike plays the bar can be held: the boss's shown health
// stays as it was at the first hold until the last hold is released, so the damage lands on the
// bar with the blow that deals it. The player's health always shows live.

#include <string>
#include <string_view>

#include "core/encounter.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

class BossBar : public Engine::Component {
  public:
    Engine::Ref<Engine::Label> BossName, BossValue, PlayerValue, Tell, Blocks;
    // Fills whose width shows a share of their full width (their width when the bar wakes).
    Engine::Ref<Engine::RectTransform> BossFill, PlayerFill;
    float TellSeconds = 2.4f;  // how long a spoken line stays, in game time
    int ShownBossHp = 0;       // read-out: the boss health last shown

    bool Holding() const { return _holds > 0; }

    // The boss's name in capitals, then Show; empty text for no encounter.
    void Bind(const Core::Encounter* encounter);
    void Show(const Core::Encounter* encounter);
    // Holds pair with releases; the first hold captures the health and waves shown until the last release.
    void Hold(const Core::Encounter* encounter);
    void Release(const Core::Encounter* encounter);
    // Every hold let go at once: a holder that was stopped before its release.
    void LetGo(const Core::Encounter* encounter);
    // Shows the line for TellSeconds; an empty line changes nothing.
    void Say(std::string_view line);

  protected:
    void Awake() override;
    void Update() override;

  private:
    float _bossWidth = 0, _playerWidth = 0;
    double _tellUntil = 0;
    int _holds = 0;
    int _heldHp = 0, _heldWaves = 0;
};

}  // namespace Ombrel::Game
