#pragma once
// When the frame loop waits before its next frame. A window whose swap does not wait for the display
// (no vertical sync, or a server that reports it set and returns at once, as Xvfb does) would draw as
// fast as it can and keep cores busy on frames nobody sees; such a loop is held to the display's
// refresh. Frames captured at a fixed step with nobody watching (headless) run flat out.

#include <optional>

namespace Ombrel::Engine {

// Decides, frame by frame, how long the loop waits: pure logic on the times it is handed.
class FramePacer {
  public:
    // The refresh taken when the display's cannot be read.
    static constexpr int DefaultRefreshHz = 60;
    // Frames in a row presented well within one refresh of the last that show the swap does not wait.
    static constexpr int QuickFramesToPace = 8;

    // What the loop knows of its display.
    struct Settings {
        bool FlatOut = false;   // nobody watches (headless capture): never wait
        bool SwapWaits = true;  // vertical sync was set, so the swap may wait for the display
        int RefreshHz = 0;      // the display's refresh, 0 when unknown
    };

    explicit FramePacer(Settings settings);

    // Called once a frame has been presented, with a steady clock's time in seconds; returns how many
    // seconds to wait before the next frame begins.
    double AfterPresent(double now);
    // Whether it holds the loop to the refresh (from the start without vertical sync, else once the
    // swaps are seen to return at once).
    bool Pacing() const { return _pacing; }

  private:
    Settings _settings;
    double _period;
    bool _pacing = false;
    int _quick = 0;
    std::optional<double> _last;  // when the previous frame was presented, while watching the swaps
    double _deadline = 0;         // when the last paced frame was due
};

}  // namespace Ombrel::Engine
