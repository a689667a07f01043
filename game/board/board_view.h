#pragma once
// Shows a core Board as a grid of stone views under the board object, lays the cells out in
// board-local space, shows the open weave as moods and charges, and plays the board's short moves
// (a committed swap, a slide home, the board leaving and arriving) and whole resolutions.
//
// Board-local layout: centred on the board object's origin, X to the right, row 0 at the top; the
// centre of cell (X, Y) is CellSize × (X + .5 − Width / 2, −(Y + .5 − Height / 2)).
//
// It holds no rules state: the director hands it boards, weaves and resolutions to show. Its
// routines share the grid, so the caller runs one at a time with the drag input locked.

#include <memory>
#include <vector>

#include "core/board.h"
#include "core/resolution_result.h"
#include "core/weave_state.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/shader.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/shared.h"
#include "game/board/stone_catalog.h"
#include "game/board/stone_view.h"

namespace Ombrel::Game {

class DetonationFx;
class HintGlimmer;
class Shards;
class ThreatMarks;
class WeaveThreads;

class BoardView : public Engine::Component {
  public:
    // Scene content; any may be missing.
    std::shared_ptr<const StoneCatalog> Catalog;
    Engine::Shared<Engine::Sprite> ChargeAura;
    Engine::Shared<Engine::Sprite> ChargeRing;
    std::shared_ptr<Engine::Shader> StoneFaceShader;

    // Tunables, durations in seconds of scaled frame time.
    float StoneScale = 1.2f;
    float BreathPeriod = 2.6f;
    float BreathVariance = 0.35f;  // largest fraction by which a cell's period differs from the mean
    float BreathLow = 0.12f;
    float BreathHigh = 0.72f;
    float BreathScale = 0.022f;
    float FlashDuration = 0.18f;
    float ClearDuration = 0.2f;
    float FallDuration = 0.26f;
    float BlastTrigger = 0.22f;
    float BlastWaveStep = 0.05f;
    float BlastHold = 0.35f;
    float BlastHoldPerTier = 0.1f;
    float StepPause = 0.06f;
    float CascadeLead = 0.1f;
    float CascadeFlash = 0.3f;
    float ReformDuration = 0.45f;
    float LeaveDuration = 0.7f;
    float ArriveDuration = 0.6f;
    float SwapDuration = 0.1f;
    float MinSwapDuration = 0.045f;
    float RefusalReturnDuration = 0.19f;
    float ShakeAmplitude = 0.11f;  // in cells
    float ShakeDuration = 0.2f;
    float ShakeFrequency = 13;  // hertz

    // A stone dissolves: step, cell, its type, its world position at that moment.
    Engine::Event<const Core::ResolutionStep&, Core::Coord, Core::StoneType, Engine::Vector3> Dissolved;
    // A step begins to clear: after its flash, before its first stone dissolves.
    Engine::Event<const Core::ResolutionStep&> StepBegan;
    // A step's falls and new stones are placed in the grid, before they drop.
    Engine::Event<const Core::ResolutionStep&> Fell;

    float CellSize() const { return 1; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // The effects beside the view on the board object, each found on first use and again once the
    // kept one is gone; null when the object has none.
    WeaveThreads* Threads() const;
    ThreatMarks* Threats() const;
    HintGlimmer* Glimmer() const;
    Game::Shards* Shards() const;
    DetonationFx* Fx() const;

    // Layout and lookup; no bounds test unless named.
    Engine::Vector3 CellToLocal(Core::Coord cell) const;
    Core::Coord WorldToCell(Engine::Vector3 world) const;
    bool InBounds(Core::Coord cell) const;
    StoneView* At(Core::Coord cell) const;
    Engine::Colour AccentAt(Core::Coord cell) const;
    // The resting mood the last SetBound gave the cell; Idle off the board.
    StoneView::Mood MarkOf(Core::Coord cell) const;

    // A fresh grid of the board's size, filled from it.
    void Build(const Core::Board& board);
    // Keeps one view per stone cell; pop, hard scale, alpha, shade, charge and order are left alone.
    void Sync(const Core::Board& board);
    // The view on the cell goes at once (a void was placed there).
    void Vanish(Core::Coord cell);

    void SetMood(Core::Coord cell, StoneView::Mood mood);
    // The held stone follows the finger: lifted to liftedOrder, or back at order 0 at no offset.
    void SetDragOffset(Core::Coord cell, Engine::Vector2 offset, int liftedOrder);
    // Shows the weave: bound and charged cells, the cells its specials and fusions will clear, and
    // the bound specials' charge. Without a weave every mark, mood and charge is cleared.
    void SetBound(const Core::WeaveState* weave, const Core::Board* board);

    // Short moves.
    Engine::Routine PlayCommitSwap(Core::Coord a, Core::Coord b, float launchSpeed);
    Engine::Routine PlayReturn(Core::Coord from, Core::Coord to, bool shake, float launchSpeed);
    Engine::Routine PlayLeave();
    // Parks every stone out of sight above the board, before its first arrival.
    void HoldAbove();
    Engine::Routine PlayArrive();

    // Plays a resolution on the shown board, then shows finalBoard with no weave.
    Engine::Routine PlayResolution(Core::ResolutionResult result, Core::Board finalBoard);

    // Slide time: base (SwapDuration when negative) × the share of a cell still to go, shortened by a
    // throw, never below MinSwapDuration.
    float SlideDuration(float distance, float launchSpeed, float baseDuration) const;

  protected:
    void Awake() override;

  private:
    // A view and where it goes.
    struct Move {
        StoneView* View;
        Engine::Vector3 From;
        Engine::Vector3 To;
    };
    struct WaveEntry {
        Core::Coord Cell;
        float Delay;
    };
    // Views taken out of the grid to dissolve. Should the playback be stopped before they are
    // recycled, they still go back to the spare stack: out of the grid, no Build or Sync would
    // ever reach them again and they would stay drawn on the board.
    class Dissolving {
      public:
        explicit Dissolving(BoardView& board) : _board(board) {}
        Dissolving(const Dissolving&) = delete;
        Dissolving& operator=(const Dissolving&) = delete;
        ~Dissolving();
        void RecycleAll();
        std::vector<StoneView*> Views;

      private:
        BoardView& _board;
    };

    // The two views of a move, their homes, and where they stand now (their home when missing).
    struct MovePair {
        StoneView* A;
        StoneView* B;
        Engine::Vector3 HomeA, HomeB, StartA, StartB;
    };
    MovePair PairOf(Core::Coord a, Core::Coord b) const;

    template <class T>
    T* Sibling(Engine::Ref<T>& kept) const;

    StoneView*& Slot(Core::Coord cell) { return _stones[Index(cell)]; }
    std::size_t Index(Core::Coord cell) const {
        return static_cast<std::size_t>(cell.Y) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(cell.X);
    }
    float Delta() const;
    void ApplyBreath(StoneView& view, Core::Coord cell) const;
    StoneView& Take();
    void Recycle(StoneView* view);
    // Places a view in a slot, recycling one a record wrongly left standing there.
    void Place(Core::Coord cell, StoneView& view);
    // Runs two views' slides to their ends.
    Engine::Routine Slide(std::vector<Move> moves, float duration);

    Engine::Routine PlayStep(const Core::ResolutionStep& step);
    void Dissolve(const Core::ResolutionStep& step, Core::Coord cell, std::vector<StoneView*>& vanishing);
    static bool IsForgedAt(const Core::ResolutionStep& step, Core::Coord cell);
    void Reforge(const Core::ForgedSpecial& forged);
    Engine::Routine PlayBlast(const Core::ResolutionStep& step, const Core::Detonation& detonation,
                              const std::vector<Core::Coord>& patternCells);
    Engine::Routine BlastWave(const Core::ResolutionStep& step, std::vector<WaveEntry> wave,
                              std::vector<StoneView*>& gone);
    Engine::Routine PlayReform(const Core::Board& board);
    Engine::Routine Vanish(std::vector<StoneView*> views, float duration);
    Engine::Routine Drop(std::vector<Move> moves, float duration);

    int _width = 0;
    int _height = 0;
    std::vector<StoneView*> _stones;  // row-major; null where no stone stands
    std::vector<StoneView*> _pool;    // spare views, switched off
    Engine::GameObject* _stoneRoot = nullptr;
    std::shared_ptr<StoneViewArt> _art;  // handed to every view this board makes
    std::vector<StoneView::Mood> _marks;
    std::vector<Core::Coord> _area;  // scratch for SetBound
    mutable Engine::Ref<WeaveThreads> _weave;
    mutable Engine::Ref<HintGlimmer> _glimmer;
    mutable Engine::Ref<ThreatMarks> _threats;
    mutable Engine::Ref<Game::Shards> _shards;
    mutable Engine::Ref<DetonationFx> _fx;
};

}  // namespace Ombrel::Game
