/*
 * Looks up the live audio bed once at start, passes clicks on to it, and redraws the icon from the
 * bed's Changed event rather than from the click itself.
 */
#include "game/flow/music_toggle.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/flow/audio_bed.h"

namespace Ombrel::Game {

void MusicToggle::Start() {
    _bed = AudioBed::Live;
    if (!_bed) {
        Owner().SetActive(false);
        return;
    }
    if (auto* button = GetComponent<Engine::Button>()) {
        button->OnClick.Add([this] {
            if (_bed) _bed->SwitchMusic();
        });
    }
    _shown = _bed->Changed.Subscribe([this] { Show(); });
    Show();
}

void MusicToggle::Show() {
    if (!Icon || !_bed) return;
    Icon->Colour.a = _bed->MusicOn ? 1 : Off;
}

}  // namespace Ombrel::Game
