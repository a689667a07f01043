// Everything drawn in the world (sprites, meshes, text) shares one sorting order: lower orders
// are drawn first; within one order a lower tie-break first, and renderers of equal order and
// tie-break in the order they were made.
#pragma once

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/batcher.h"
#include "engine/render/material.h"
#include "engine/runtime/component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ombrel::Engine {

class Camera;
class RenderList;

// A component that draws in the world; it is in its world's render list while active and enabled.
class WorldRenderer : public Component {
  public:
    // A renderer at sorting order 0 with the default material.
    WorldRenderer();
    ~WorldRenderer() override;

    // Where it is drawn among the world's renderers.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Decides between renderers of one sorting order whatever order they were made in (0 at first):
    // pooled effects made in a different order each run still stack the same way.
    int SortingTieBreak() const { return sortingTieBreak_; }
    void SetSortingTieBreak(int tieBreak) { sortingTieBreak_ = tieBreak; }

    // The material drawn with; the default sprite material when none is set.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Per-renderer overrides of the material's properties; the block is copied.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Copies this renderer's overrides into block (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The object's local-to-world map.
    Affine2 WorldMatrix() const;
    // Creation order: the tie-break between equal sorting orders.
    std::uint64_t Sequence() const { return sequence_; }

    // Whether there is anything to draw (content such as a sprite); the list holds only live renderers.
    virtual bool HasContent() const = 0;
    // The world area the drawing covers under its object's map (used to cull and to batch drawings
    // that do not overlap).
    virtual Rect WorldBounds(const Affine2& world) const = 0;
    // The state it draws with.
    virtual DrawState State() const = 0;
    // Appends its geometry under its object's map (taken once per frame by the list).
    virtual void Emit(Batcher& batcher, const Affine2& world) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderList;
    RenderList* list_ = nullptr;
    std::uint64_t sequence_;
    int sortingOrder_ = 0;
    int sortingTieBreak_ = 0;
    std::shared_ptr<Material> material_;
    MaterialPropertyBlock block_;
};

// The live renderers of one world, drawn in sorting order through a camera.
class RenderList {
  public:
    RenderList() = default;
    RenderList(const RenderList&) = delete;
    RenderList& operator=(const RenderList&) = delete;
    ~RenderList();

    // Draws every renderer with content in view into the batcher's current pass.
    // Renderers of one sorting order that share a state are drawn together when no drawing of
    // another state that overlaps them lies between, so the picture is the same as drawing them
    // strictly in creation order.
    void Draw(Batcher& batcher, const Camera& camera);
    std::size_t Count() const { return renderers_.size(); }

  private:
    friend class WorldRenderer;
    void Add(WorldRenderer* renderer);
    void Remove(WorldRenderer* renderer);
    // Whether a drawing of this order already placed in a group after the given one overlaps
    // bounds, whose grid cells are x0..x1 × y0..y1.
    bool OverlapsAfter(const Rect& bounds, std::size_t group, int x0, int x1, int y0, int y1) const;

    std::vector<WorldRenderer*> renderers_;  // by sequence
    // Scratch kept between frames so drawing allocates nothing once warm.
    struct Item {
        int Order;
        int TieBreak;
        WorldRenderer* Renderer;
        DrawState State;
        Affine2 World;
        Rect Bounds;
    };
    struct Group {
        DrawState State;
        std::vector<std::uint32_t> Members;
    };
    static constexpr int GridSize = 32;  // cells per side of the overlap grid over the view
    std::vector<Item> items_;
    std::vector<Group> groups_;
    std::size_t groupCount_ = 0;
    std::vector<std::size_t> groupOf_;  // per item
    std::vector<std::vector<std::uint32_t>> cells_ =
        std::vector<std::vector<std::uint32_t>>(GridSize * GridSize);
    std::vector<std::size_t> cellTop_ =
        std::vector<std::size_t>(GridSize * GridSize);  // latest group per cell
    std::vector<int> touched_;
};

}  // namespace Ombrel::Engine
