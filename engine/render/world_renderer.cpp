#include "engine/render/world_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ombrel::Engine {

namespace {

// How many groups back a drawing may move to join one with its state. Bounds the work per
// drawing; beyond it a new draw call is cheaper than the search.
constexpr std::size_t Lookback = 32;

// Order and tie-break as one unsigned number in the same order: each signed half is offset to
// unsigned, the order above.
std::uint64_t Rank(int order, int tieBreak) {
    auto unsign = [](int v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u);
    };
    return unsign(order) << 32 | unsign(tieBreak);
}

}  // namespace

WorldRenderer::WorldRenderer() {
    static std::uint64_t made = 0;  // creation order across every world
    _sequence = made++;
}

void WorldRenderer::SetSortingOrder(int order) {
    if (order != _sortingOrder) Resort(order, _sortingTieBreak);
}

void WorldRenderer::SetSortingTieBreak(int tieBreak) {
    if (tieBreak != _sortingTieBreak) Resort(_sortingOrder, tieBreak);
}

void WorldRenderer::Resort(int order, int tieBreak) {
    // The list keeps its renderers in drawing order: one whose place changes is taken out and put
    // back where it now goes.
    RenderList* list = _list;
    if (list != nullptr) list->Remove(this);
    _sortingOrder = order;
    _sortingTieBreak = tieBreak;
    if (list != nullptr) list->Add(this);
}

WorldRenderer::~WorldRenderer() {
    if (_list != nullptr) _list->Remove(this);
}

void WorldRenderer::OnEnable() {
    GetWorld().Service<WorldRenderPass>().Renderers().Add(this);
}

void WorldRenderer::OnDisable() {
    if (_list != nullptr) _list->Remove(this);
}

Affine2 WorldRenderer::WorldMatrix() const {
    return GetTransform().LocalToWorld();
}

const std::shared_ptr<Material>& WorldRenderer::SharedMaterial() const {
    return _material ? _material : Batcher::DefaultMaterial();
}

RenderList::~RenderList() {
    for (WorldRenderer* renderer : _renderers) renderer->_list = nullptr;
}

namespace {

// Where a renderer goes in the list: by sorting order, then tie-break, then creation.
auto PlaceOf(std::vector<WorldRenderer*>& renderers, const WorldRenderer* renderer) {
    auto key = [](const WorldRenderer* r) {
        return std::pair(Rank(r->SortingOrder(), r->SortingTieBreak()), r->Sequence());
    };
    return std::lower_bound(renderers.begin(), renderers.end(), key(renderer),
                            [&](const WorldRenderer* r, const auto& k) { return key(r) < k; });
}

}  // namespace

void RenderList::Add(WorldRenderer* renderer) {
    if (renderer->_list == this) return;
    _renderers.insert(PlaceOf(_renderers, renderer), renderer);
    renderer->_list = this;
}

void RenderList::Remove(WorldRenderer* renderer) {
    auto at = PlaceOf(_renderers, renderer);
    if (at != _renderers.end() && *at == renderer) _renderers.erase(at);
    renderer->_list = nullptr;
}

bool RenderList::OverlapsAfter(const Rect& bounds, std::size_t group, const CellSpan& cells) const {
    for (int y = cells.Y0; y <= cells.Y1; ++y) {
        for (int x = cells.X0; x <= cells.X1; ++x) {
            const int at = y * GridSize + x;
            if (_cells[at].empty() || _cellTop[at] <= group) continue;
            for (std::uint32_t other : _cells[at]) {
                if (_groupOf[other] > group && _items[other].Bounds.Overlaps(bounds)) return true;
            }
        }
    }
    return false;
}

void RenderList::Draw(Batcher& batcher, const Camera& camera) {
    const Rect view = camera.ViewRect();
    CollectVisible(view);
    _grid = OverlapGrid{view};
    for (std::size_t begin = 0; begin < _items.size();) {
        std::size_t end = begin;
        while (end < _items.size() && _items[end].Rank == _items[begin].Rank) ++end;
        GroupRun(begin, end);
        EmitGroups(batcher);
        begin = end;
    }
}

void RenderList::CollectVisible(const Rect& view) {
    _items.clear();
    for (std::size_t k = 0; k < _renderers.size(); ++k) {
        // Renderers live apart on the heap: fetching ahead hides most of the wait for each.
        if (k + 8 < _renderers.size()) __builtin_prefetch(_renderers[k + 8]);
        WorldRenderer* renderer = _renderers[k];
        if (!renderer->HasContent()) continue;
        const Affine2 world = renderer->WorldMatrix();
        const Rect bounds = renderer->WorldBounds(world);
        const bool outside = bounds.x > view.x + view.width || bounds.x + bounds.width < view.x ||
                             bounds.y > view.y + view.height || bounds.y + bounds.height < view.y;
        if (outside) continue;
        // The list is kept in drawing order, so the items come out sorted.
        _items.push_back({renderer, Rank(renderer->SortingOrder(), renderer->SortingTieBreak()),
                          renderer->State(), world, bounds});
    }
    _groupOf.resize(_items.size());
}

RenderList::CellSpan RenderList::OverlapGrid::Cells(const Rect& r) const {
    const float cellWidth = std::max(View.width, 1e-6f) / GridSize;
    const float cellHeight = std::max(View.height, 1e-6f) / GridSize;
    auto clampCell = [](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, GridSize - 1); };
    return {clampCell((r.x - View.x) / cellWidth), clampCell((r.x + r.width - View.x) / cellWidth),
            clampCell((r.y - View.y) / cellHeight), clampCell((r.y + r.height - View.y) / cellHeight)};
}

void RenderList::GroupRun(std::size_t begin, std::size_t end) {
    // Group the drawings of one order: each joins the latest group of its state unless a drawing it
    // overlaps lies in a later group. Earlier drawings of the order are kept in a grid over the view,
    // so only near ones are checked for overlap, and only when a later group of another state exists
    // at all: a run of one state joins its group without a search.
    _groupCount = 0;
    for (std::uint32_t i = static_cast<std::uint32_t>(begin); i < end; ++i) {
        const Item& item = _items[i];
        const CellSpan cells = _grid.Cells(item.Bounds);
        std::size_t joined = LatestGroupOf(item.State);
        // Every group after the candidate has another state: one drawing there that this one
        // overlaps must stay below it, so the drawing starts a group of its own.
        if (joined + 1 < _groupCount && OverlapsAfter(item.Bounds, joined, cells)) joined = _groupCount;
        if (joined == _groupCount) {
            if (_groups.size() == _groupCount) _groups.emplace_back();
            Group& group = _groups[_groupCount++];
            group.State = item.State;
            group.Members.clear();
        }
        _groups[joined].Members.push_back(i);
        _groupOf[i] = joined;
        MarkCells(cells, i, joined);
    }
    for (int cell : _touched) _cells[cell].clear();
    _touched.clear();
}

std::size_t RenderList::LatestGroupOf(const DrawState& state) const {
    const std::size_t stop = _groupCount > Lookback ? _groupCount - Lookback : 0;
    for (std::size_t g = _groupCount; g-- > stop;) {
        if (_groups[g].State.SameAs(state)) return g;
    }
    return _groupCount;
}

void RenderList::MarkCells(const CellSpan& cells, std::uint32_t item, std::size_t group) {
    for (int y = cells.Y0; y <= cells.Y1; ++y) {
        for (int x = cells.X0; x <= cells.X1; ++x) {
            const int at = y * GridSize + x;
            auto& cell = _cells[at];
            if (cell.empty()) {
                _touched.push_back(at);
                _cellTop[at] = group;
            }
            _cellTop[at] = std::max(_cellTop[at], group);
            cell.push_back(item);
        }
    }
}

void RenderList::EmitGroups(Batcher& batcher) const {
    for (std::size_t g = 0; g < _groupCount; ++g) {
        for (std::uint32_t m : _groups[g].Members)
            _items[m].Renderer->Emit(batcher, _items[m].World, _items[m].State);
    }
}

}  // namespace Ombrel::Engine
