#include "engine/app/frame_pacer.h"

#include <algorithm>

namespace Ombrel::Engine {

FramePacer::FramePacer(Settings settings)
    : _settings(settings), _period(1.0 / (settings.RefreshHz > 0 ? settings.RefreshHz : DefaultRefreshHz)) {
    _pacing = !_settings.FlatOut && !_settings.SwapWaits;
}

double FramePacer::AfterPresent(double now) {
    if (_settings.FlatOut) return 0;
    if (!_pacing) {
        // A swap that waits for the display presents about one refresh after the last.
        _quick = _last && now - *_last < 0.75 * _period ? _quick + 1 : 0;
        _last = now;
        if (_quick < QuickFramesToPace) return 0;
        _pacing = true;
        _deadline = now;
    }
    // Each frame is due one refresh after the last was; one that ran late counts from now rather than
    // rushing the next ones to catch up.
    _deadline = std::max(_deadline + _period, now);
    return _deadline - now;
}

}  // namespace Ombrel::Engine
