#include "engine/render/world_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Engine {

namespace {

// How many groups back a drawing may move to join one with its state. Bounds the work per
// drawing; beyond it a new draw call is cheaper than the search.
constexpr std::size_t Lookback = 32;

}  // namespace

WorldRenderer::WorldRenderer() {
    static std::uint64_t made = 0;  // creation order across every world
    sequence_ = made++;
}

WorldRenderer::~WorldRenderer() {
    if (list_ != nullptr) list_->Remove(this);
}

void WorldRenderer::OnEnable() {
    GetWorld().Service<WorldRenderPass>().Renderers().Add(this);
}

void WorldRenderer::OnDisable() {
    if (list_ != nullptr) list_->Remove(this);
}

Affine2 WorldRenderer::WorldMatrix() const {
    return GetTransform().LocalToWorld();
}

const std::shared_ptr<Material>& WorldRenderer::SharedMaterial() const {
    return material_ ? material_ : Batcher::DefaultMaterial();
}

RenderList::~RenderList() {
    for (WorldRenderer* renderer : renderers_) renderer->list_ = nullptr;
}

namespace {

auto BySequence(std::vector<WorldRenderer*>& renderers, const WorldRenderer* renderer) {
    return std::lower_bound(
        renderers.begin(), renderers.end(), renderer->Sequence(),
        [](const WorldRenderer* r, std::uint64_t sequence) { return r->Sequence() < sequence; });
}

}  // namespace

void RenderList::Add(WorldRenderer* renderer) {
    if (renderer->list_ == this) return;
    renderers_.insert(BySequence(renderers_, renderer), renderer);
    renderer->list_ = this;
}

void RenderList::Remove(WorldRenderer* renderer) {
    auto at = BySequence(renderers_, renderer);
    if (at != renderers_.end() && *at == renderer) renderers_.erase(at);
    renderer->list_ = nullptr;
}

bool RenderList::OverlapsAfter(const Rect& bounds, std::size_t group, int x0, int x1, int y0, int y1) const {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int at = y * GridSize + x;
            if (cells_[at].empty() || cellTop_[at] <= group) continue;
            for (std::uint32_t other : cells_[at]) {
                if (groupOf_[other] > group && items_[other].Bounds.Overlaps(bounds)) return true;
            }
        }
    }
    return false;
}

void RenderList::Draw(Batcher& batcher, const Camera& camera) {
    const Rect view = camera.ViewRect();
    items_.clear();
    for (std::size_t k = 0; k < renderers_.size(); ++k) {
        // Renderers live apart on the heap: fetching ahead hides most of the wait for each.
        if (k + 8 < renderers_.size()) __builtin_prefetch(renderers_[k + 8]);
        WorldRenderer* renderer = renderers_[k];
        if (!renderer->HasContent()) continue;
        const Affine2 world = renderer->WorldMatrix();
        const Rect bounds = renderer->WorldBounds(world);
        const bool outside = bounds.x > view.x + view.width || bounds.x + bounds.width < view.x ||
                             bounds.y > view.y + view.height || bounds.y + bounds.height < view.y;
        if (outside) continue;
        items_.push_back({renderer->SortingOrder(), renderer->SortingTieBreak(), renderer, renderer->State(),
                          world, bounds});
    }
    // Creation order is already the list order, so a stable sort by order and tie-break keeps it
    // as the last word.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.TieBreak < b.TieBreak;
    });

    const float cellWidth = std::max(view.width, 1e-6f) / GridSize;
    const float cellHeight = std::max(view.height, 1e-6f) / GridSize;
    auto cellRange = [&](const Rect& r, int& x0, int& x1, int& y0, int& y1) {
        auto clampCell = [](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, GridSize - 1); };
        x0 = clampCell((r.x - view.x) / cellWidth);
        x1 = clampCell((r.x + r.width - view.x) / cellWidth);
        y0 = clampCell((r.y - view.y) / cellHeight);
        y1 = clampCell((r.y + r.height - view.y) / cellHeight);
    };
    groupOf_.resize(items_.size());
    for (std::size_t begin = 0; begin < items_.size();) {
        std::size_t end = begin;
        while (end < items_.size() && items_[end].Order == items_[begin].Order &&
               items_[end].TieBreak == items_[begin].TieBreak)
            ++end;

        // Group the drawings of this order: each joins the latest group of its state unless a
        // drawing it overlaps lies in a later group. Earlier drawings of the order are kept in a
        // grid over the view, so only near ones are checked for overlap, and only when a later group
        // of another state exists at all: a run of one state joins its group without a search.
        groupCount_ = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const Item& item = items_[i];
            int x0, x1, y0, y1;
            cellRange(item.Bounds, x0, x1, y0, y1);
            std::size_t joined = groupCount_;
            const std::size_t stop = groupCount_ > Lookback ? groupCount_ - Lookback : 0;
            for (std::size_t g = groupCount_; g-- > stop;) {
                if (groups_[g].State.SameAs(item.State)) {
                    joined = g;
                    break;
                }
            }
            // Every group after the candidate has another state: one drawing there that this one
            // overlaps must stay below it, so the drawing starts a group of its own.
            if (joined + 1 < groupCount_ && OverlapsAfter(item.Bounds, joined, x0, x1, y0, y1))
                joined = groupCount_;
            if (joined == groupCount_) {
                if (groups_.size() == groupCount_) groups_.emplace_back();
                Group& group = groups_[groupCount_++];
                group.State = item.State;
                group.Members.clear();
            }
            groups_[joined].Members.push_back(static_cast<std::uint32_t>(i));
            groupOf_[i] = joined;
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const int at = y * GridSize + x;
                    auto& cell = cells_[at];
                    if (cell.empty()) {
                        touched_.push_back(at);
                        cellTop_[at] = joined;
                    }
                    cellTop_[at] = std::max(cellTop_[at], joined);
                    cell.push_back(static_cast<std::uint32_t>(i));
                }
            }
        }
        for (int cell : touched_) cells_[cell].clear();
        touched_.clear();
        for (std::size_t g = 0; g < groupCount_; ++g) {
            for (std::uint32_t m : groups_[g].Members) items_[m].Renderer->Emit(batcher, items_[m].World);
        }
        begin = end;
    }
}

}  // namespace Ombrel::Engine
