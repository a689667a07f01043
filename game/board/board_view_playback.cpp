// The playback of a resolution on the board view: step after step, stones light up and dissolve,
// specials pop into place, detonations burst in waves, survivors fall and new stones drop in.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/detonation_fx.h"
#include "game/board/shards.h"
#include "game/board/weave_threads.h"

namespace Ombrel::Game {

namespace {

using Core::Coord;
using Engine::Vector3;
using Mood = StoneView::Mood;

// A dissolving stone jumps to 1.25 and shrinks to nothing.
float ShrinkScale(float k) {
    // The scale is 1.25 at k = 0, 0.94 at k = 0.5 and 0 from k = 1 on; squaring k keeps the stone
    // large at first and makes it collapse late.
    return 1.25f * (1 - std::min(k * k, 1.0f));
}

// A binary search, so the list must be in Coord's own order; PlayStep puts its cell lists through
// SortedUnique before they get here.
bool Contains(const std::vector<Coord>& sorted, Coord cell) {
    return std::binary_search(sorted.begin(), sorted.end(), cell);
}

std::vector<Coord> SortedUnique(std::vector<Coord> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace

// The stones in Views have already left their slots, so nothing else in the playback would hand
// them back. Recycling from the destructor covers a routine dropped halfway, when its frame is
// destroyed during a wait.
BoardView::Dissolving::~Dissolving() {
    // While the board itself is being destroyed its stones go with it.
    if (_board.IsDestroying() || _board.Owner().IsDestroying()) return;
    RecycleAll();
}

// The list is emptied after recycling, so the destructor that follows an explicit call finds
// nothing to hand back twice.
void BoardView::Dissolving::RecycleAll() {
    for (StoneView* view : Views) _board.Recycle(view);
    Views.clear();
}

// Result and board are taken by value: they live in this routine's frame across the waits, while
// PlayStep and PlayReform hold references into them.
Engine::Routine BoardView::PlayResolution(Core::ResolutionResult result, Core::Board finalBoard) {
    for (const Core::ResolutionStep& step : result.Steps) {
        co_await PlayStep(step);
        if (StepPause > 0) co_await Engine::WaitSeconds(StepPause);
    }
    if (result.BoardReformed) co_await PlayReform(finalBoard);
    Sync(finalBoard);
    SetBound(nullptr, nullptr);
}

// Order within a step: mark and flash, dissolve the pattern cells, run the blasts, then move falls
// and spawns together. Each phase reads the slots as the one before left them.
Engine::Routine BoardView::PlayStep(const Core::ResolutionStep& step) {
    if (step.Kind == Core::StepKind::Cascade && CascadeLead > 0) co_await Engine::WaitSeconds(CascadeLead);

    for (const Core::Pattern& pattern : step.Patterns) {
        for (Coord cell : pattern.Cells()) SetMood(cell, Mood::Bound);
    }
    for (const Core::Detonation& detonation : step.Detonations) {
        for (Coord cell : detonation.Cleared) SetMood(cell, Mood::Target);
    }
    const bool flashPatterns = step.Kind == Core::StepKind::Cascade && !step.Patterns.empty();
    if (flashPatterns) {
        if (WeaveThreads* threads = Threads()) threads->ShowPatterns(step.Patterns);
    }
    const float flash = flashPatterns ? CascadeFlash : FlashDuration;
    if (!step.Patterns.empty() || !step.Detonations.empty()) co_await Engine::WaitSeconds(flash);
    if (WeaveThreads* threads = Threads()) threads->Clear();
    StepBegan.Raise(step);

    std::vector<Coord> patternCells;
    for (const Core::Pattern& pattern : step.Patterns) {
        patternCells.insert(patternCells.end(), pattern.Cells().begin(), pattern.Cells().end());
    }
    patternCells = SortedUnique(std::move(patternCells));
    std::vector<Coord> anchors;
    std::vector<Coord> blastCells;
    for (const Core::Detonation& detonation : step.Detonations) {
        anchors.push_back(detonation.Anchor);
        blastCells.insert(blastCells.end(), detonation.Cleared.begin(), detonation.Cleared.end());
    }
    anchors = SortedUnique(std::move(anchors));
    blastCells = SortedUnique(std::move(blastCells));

    // Pattern cells go now, even inside a blast; blast-only cells wait for their wave.
    Dissolving vanishing(*this);
    // An anchor is left to its own PlayBlast, a cell that only a blast reaches is left to
    // BlastWave, and the rest dissolve together here.
    for (Coord cell : step.Cleared) {
        if (Contains(anchors, cell)) continue;
        if (Contains(blastCells, cell) && !Contains(patternCells, cell)) continue;
        Dissolve(step, cell, vanishing.Views);
    }
    // Comes after the loop above because Dissolve reports the old stone's type and takes the shard
    // colour from it. Forging on an anchor waits for that anchor's blast.
    for (const Core::ForgedSpecial& forged : step.Forged) {
        if (!Contains(anchors, forged.At)) Reforge(forged);
    }
    if (!vanishing.Views.empty()) {
        co_await Vanish(vanishing.Views, ClearDuration);
        vanishing.RecycleAll();
    }

    // One blast finishes before the next starts. A cell that two blasts share goes with the first
    // to dissolve it; the second finds its slot empty, unless a special was forged there.
    for (const Core::Detonation& detonation : step.Detonations)
        co_await PlayBlast(step, detonation, patternCells);
    // Ends the 1.35 swell that Reforge set, once no blast is left to play.
    for (const Core::ForgedSpecial& forged : step.Forged) {
        if (StoneView* view = At(forged.At)) view->SetLocalScale(1);
    }

    // Every falling stone leaves its slot before any lands, so a stone may fall into another's old cell.
    std::vector<Move> moves;
    std::vector<std::pair<StoneView*, Coord>> falling;
    // With A falling from row 1 to 2 and B from 2 to 3, a single pass in that order would put A in
    // row 2 and then pick A up again as B.
    for (const Core::Fall& fall : step.Falls) {
        StoneView* view = At(fall.From);
        if (!view || !InBounds(fall.To)) continue;
        Slot(fall.From) = nullptr;
        falling.emplace_back(view, fall.To);
    }
    for (auto [view, to] : falling) {
        Place(to, *view);
        moves.push_back({view, view->GetTransform().LocalPosition(), CellToLocal(to)});
    }
    for (const Core::Spawn& spawn : step.Spawns) {
        if (!InBounds(spawn.At)) continue;
        StoneView& view = Take();
        view.SetStone(Catalog.get(), spawn.Type, 0);
        ApplyBreath(view, spawn.At);
        const Vector3 home = CellToLocal(spawn.At);
        // Height 0 starts one cell above home and height 2 three cells above, so even the lowest
        // new stone enters from outside its own cell.
        const Vector3 start = home + Vector3(0, CellSize() * static_cast<float>(spawn.SpawnHeight + 1), 0);
        view.GetTransform().SetLocalPosition(start);
        Place(spawn.At, view);
        moves.push_back({&view, start, home});
    }
    Fell.Raise(step);
    if (!moves.empty()) co_await Drop(std::move(moves), FallDuration);
}

void BoardView::Dissolve(const Core::ResolutionStep& step, Coord cell, std::vector<StoneView*>& vanishing) {
    StoneView* view = At(cell);
    if (!view) return;
    // A throwing handler is logged and the playback goes on.
    const Vector3 world = view->GetTransform().Position();
    Dissolved.Raise(step, cell, view->Type(), world);
    if (Game::Shards* shards = Shards()) {
        shards->Throw(GetTransform().InverseTransformPoint(world), AccentOf(Catalog.get(), view->Type()), 7,
                      2.4f, 1, 1);
    }
    // The forged special's cell keeps its view, to be re-forged in place.
    if (IsForgedAt(step, cell)) return;
    // Responsibility moves from the slot to the list: with the slot emptied, the caller's
    // Dissolving has to give the view back.
    vanishing.push_back(view);
    Slot(cell) = nullptr;
}

bool BoardView::IsForgedAt(const Core::ResolutionStep& step, Coord cell) {
    return std::any_of(step.Forged.begin(), step.Forged.end(),
                       [&](const Core::ForgedSpecial& forged) { return forged.At == cell; });
}

void BoardView::Reforge(const Core::ForgedSpecial& forged) {
    StoneView* view = At(forged.At);
    if (!view) return;
    view->SetStone(Catalog.get(), forged.Type, forged.Tier);
    view->SetLocalScale(1.35f);
}

Engine::Routine BoardView::PlayBlast(const Core::ResolutionStep& step, const Core::Detonation& detonation,
                                     const std::vector<Coord>& patternCells) {
    const Coord anchor = detonation.Anchor;
    if (StoneView* view = At(anchor)) {
        view->SetMood(Mood::Charged);
        view->SetLocalScale(1.45f);
    }
    if (BlastTrigger > 0) co_await Engine::WaitSeconds(BlastTrigger);
    if (DetonationFx* fx = Fx()) fx->Play(detonation, *this, AccentOf(Catalog.get(), detonation.Type));

    Dissolving gone(*this);
    // An anchor missing from step.Cleared is not dissolved here and stands through its own blast.
    // Dissolve goes before Reforge, so the event carries the old type.
    if (std::find(step.Cleared.begin(), step.Cleared.end(), anchor) != step.Cleared.end()) {
        Dissolve(step, anchor, gone.Views);
    }
    for (const Core::ForgedSpecial& forged : step.Forged) {
        if (forged.At == anchor) Reforge(forged);
    }
    std::vector<WaveEntry> wave;
    for (Coord cell : detonation.Cleared) {
        // Pattern cells were dealt with earlier in the step; a special just forged on one would
        // otherwise be reported as dissolved here.
        if (cell == anchor || Contains(patternCells, cell)) continue;
        wave.push_back({cell, BlastWaveStep * static_cast<float>(Coord::Distance(anchor, cell))});
    }
    // The list stays in this frame and is filled by reference, so the stones collected so far are
    // recycled even if the wave is cut short.
    co_await BlastWave(step, std::move(wave), gone.Views);
    gone.RecycleAll();
    // An anchor its own blast left standing sheds its swell; a special forged there keeps its pop
    // until the step's blasts are over.
    if (StoneView* view = At(anchor); view && !IsForgedAt(step, anchor)) view->SetLocalScale(1);

    // Tier 1 and below hold for BlastHold alone; tier 3 adds two BlastHoldPerTier.
    const float hold = BlastHold + BlastHoldPerTier * static_cast<float>(std::max(detonation.Tier - 1, 0));
    if (hold > 0) co_await Engine::WaitSeconds(hold);
}

Engine::Routine BoardView::BlastWave(const Core::ResolutionStep& step, std::vector<WaveEntry> wave,
                                     std::vector<StoneView*>& gone) {
    struct Collapsing {
        StoneView* View;
        float Start;
    };
    std::vector<Collapsing> collapsing;
    for (StoneView* view : gone) collapsing.push_back({view, 0});
    float largest = 0;
    for (const WaveEntry& entry : wave) largest = std::max(largest, entry.Delay);
    const float total = largest + ClearDuration;
    const float shrink = std::max(ClearDuration, 0.01f);

    for (float t = 0; t < total;) {
        // Walked from the last entry, so entries due in one frame dissolve in reverse order.
        for (std::size_t i = wave.size(); i-- > 0;) {
            if (wave[i].Delay > t) continue;
            // Dissolve adds nothing for an empty or forged cell; without the size check,
            // gone.back() could enter an earlier stone a second time.
            const std::size_t before = gone.size();
            Dissolve(step, wave[i].Cell, gone);
            if (gone.size() > before) collapsing.push_back({gone.back(), t});
            wave.erase(wave.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Each stone shrinks on its own clock: one that started at 0.1 with a shrink of 0.2 has k
        // = 0.5 at t = 0.2.
        for (const Collapsing& c : collapsing)
            c.View->SetHardScale(ShrinkScale(Engine::Clamp01((t - c.Start) / shrink)));
        t += Delta();
        co_await Engine::NextFrame();
    }
    for (const Collapsing& c : collapsing) c.View->SetHardScale(0);
}

// Time is added before drawing, so the last pass has k = 1 and leaves the scale at exactly 0. A
// duration of 0 or less returns at once with the scales untouched.
Engine::Routine BoardView::Vanish(std::vector<StoneView*> views, float duration) {
    if (duration <= 0) co_return;
    for (float t = 0;;) {
        t += Delta();
        const float scale = ShrinkScale(Engine::Clamp01(t / duration));
        for (StoneView* view : views) view->SetHardScale(scale);
        if (t >= duration) break;
        co_await Engine::NextFrame();
    }
}

// All moves share one duration, so a stone falling three cells covers three times the distance in
// the same time. A duration of 0 skips the loop, and the last line puts the stones home.
Engine::Routine BoardView::Drop(std::vector<Move> moves, float duration) {
    for (float t = 0; t < duration;) {
        t += Delta();
        const float k = Engine::Clamp01(t / duration);
        const float e = Engine::EaseInOutBulge(k);
        for (const Move& m : moves) m.View->GetTransform().SetLocalPosition(Engine::Lerp(m.From, m.To, e));
        co_await Engine::NextFrame();
    }
    for (const Move& m : moves) m.View->GetTransform().SetLocalPosition(m.To);
}

Engine::Routine BoardView::PlayReform(const Core::Board& board) {
    const float half = ReformDuration / 2;
    auto alphaAll = [&](float alpha) {
        for (StoneView* view : _stones) {
            if (view) view->SetAlpha(alpha);
        }
    };
    for (float t = 0; t < half;) {
        t += Delta();
        alphaAll(1 - Engine::Clamp01(t / half));
        co_await Engine::NextFrame();
    }
    Sync(board);
    // No frame passes between Sync and this line, so the new layout is not seen before it fades
    // in.
    alphaAll(0);
    for (float t = 0; t < half;) {
        t += Delta();
        alphaAll(Engine::Clamp01(t / half));
        co_await Engine::NextFrame();
    }
    // Needed when half is 0: both loops are skipped and the stones would stay at alpha 0.
    alphaAll(1);
}

}  // namespace Ombrel::Game
