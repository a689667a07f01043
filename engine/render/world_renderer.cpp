#include "engine/render/world_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/world_rendering.h"
#include "engine/runtime/world.h"

#include <algorithm>

namespace Ombrel::Engine {

namespace {

// How many groups back a drawing may move to join one with its state. Bounds the work per
// drawing; beyond it a new draw call is cheaper than the search.
constexpr std::size_t Lookback = 32;

Rect Union(const Rect& a, const Rect& b) {
  return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::max(a.x + a.width, b.x + b.width), std::max(a.y + a.height, b.y + b.height)});
}

}  // namespace

WorldRenderer::WorldRenderer() {
  static std::uint64_t made = 0;  // creation order across every world
  sequence_ = made++;
}

WorldRenderer::~WorldRenderer() {
  if (list_ != nullptr) list_->Remove(this);
}

void WorldRenderer::OnEnable() { GetWorld().Service<WorldRendering>().Renderers().Add(this); }

void WorldRenderer::OnDisable() {
  if (list_ != nullptr) list_->Remove(this);
}

Affine2 WorldRenderer::WorldMatrix() const { return GetTransform().LocalToWorld(); }

const std::shared_ptr<Material>& WorldRenderer::SharedMaterial() const {
  return material_ ? material_ : Batcher::DefaultMaterial();
}

RenderList::~RenderList() {
  for (WorldRenderer* renderer : renderers_) renderer->list_ = nullptr;
}

namespace {

auto BySequence(std::vector<WorldRenderer*>& renderers, const WorldRenderer* renderer) {
  return std::lower_bound(renderers.begin(), renderers.end(), renderer->Sequence(),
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

void RenderList::Draw(Batcher& batcher, const Camera& camera) {
  const Rect view = camera.ViewRect();
  items_.clear();
  for (WorldRenderer* renderer : renderers_) {
    if (!renderer->HasContent()) continue;
    const Rect bounds = renderer->WorldBounds();
    const bool outside = bounds.x > view.x + view.width || bounds.x + bounds.width < view.x ||
                         bounds.y > view.y + view.height || bounds.y + bounds.height < view.y;
    if (outside) continue;
    items_.push_back({renderer->SortingOrder(), renderer, renderer->State(), bounds});
  }
  // Creation order is already the list order, so a stable sort by order alone gives the tie-break.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.Order < b.Order; });

  for (std::size_t begin = 0; begin < items_.size();) {
    std::size_t end = begin;
    while (end < items_.size() && items_[end].Order == items_[begin].Order) ++end;

    // Group the drawings of this order: each joins the latest group of its state unless a
    // drawing it overlaps lies in a group after that one.
    groupCount_ = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const Item& item = items_[i];
      std::size_t joined = groupCount_;
      const std::size_t stop = groupCount_ > Lookback ? groupCount_ - Lookback : 0;
      for (std::size_t g = groupCount_; g-- > stop;) {
        Group& group = groups_[g];
        if (group.State.SameAs(item.State)) {
          joined = g;
          break;
        }
        if (group.Bounds.Overlaps(item.Bounds)) {
          const bool blocked = std::any_of(group.Members.begin(), group.Members.end(), [&](std::uint32_t m) {
            return items_[m].Bounds.Overlaps(item.Bounds);
          });
          if (blocked) break;
        }
      }
      if (joined == groupCount_) {
        if (groups_.size() == groupCount_) groups_.emplace_back();
        Group& group = groups_[groupCount_++];
        group.State = item.State;
        group.Bounds = item.Bounds;
        group.Members.clear();
        group.Members.push_back(static_cast<std::uint32_t>(i));
      } else {
        Group& group = groups_[joined];
        group.Bounds = Union(group.Bounds, item.Bounds);
        group.Members.push_back(static_cast<std::uint32_t>(i));
      }
    }
    for (std::size_t g = 0; g < groupCount_; ++g) {
      for (std::uint32_t m : groups_[g].Members) items_[m].Renderer->Emit(batcher);
    }
    begin = end;
  }
}

}  // namespace Ombrel::Engine
