// Everything drawn in the world (sprites, meshes, text) shares one sorting order: lower orders
// are drawn first; within one order a lower tie-break first, and renderers of equal order and
// tie-break in the order they were made.
#pragma once

#include "engine/math/colour.h"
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
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    // Decides between renderers of one sorting order whatever order they were made in (0 at first):
    // pooled effects made in a different order each run still stack the same way.
    int SortingTieBreak() const { return _sortingTieBreak; }
    void SetSortingTieBreak(int tieBreak);

    // The material drawn with; the default sprite material when none is set.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    // Per-renderer overrides of the material's properties; the block is copied.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    // Copies this renderer's overrides into block (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    // The object's local-to-world map.
    Affine2 WorldMatrix() const;
    // Creation order: the tie-break between equal sorting orders.
    std::uint64_t Sequence() const { return _sequence; }

    // Whether there is anything to draw (content such as a sprite); the list holds only live renderers.
    virtual bool HasContent() const = 0;
    // The world area the drawing covers under its object's map (used to cull and to batch drawings
    // that do not overlap).
    virtual Rect WorldBounds(const Affine2& world) const = 0;
    // The state it draws with.
    virtual DrawState State() const = 0;
    // Appends its geometry under its object's map and with its state (both taken once per frame by
    // the list).
    virtual void Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderList;
    void Resort(int order, int tieBreak);

    RenderList* _list = nullptr;
    std::uint64_t _sequence;
    int _sortingOrder = 0;
    int _sortingTieBreak = 0;
    std::shared_ptr<Material> _material;
    MaterialPropertyBlock _block;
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
    std::size_t Count() const { return _renderers.size(); }

  private:
    friend class WorldRenderer;
    void Add(WorldRenderer* renderer);
    void Remove(WorldRenderer* renderer);

    static constexpr int GridSize = 32;  // cells per side of the overlap grid over the view
    // The grid cells X0..X1 × Y0..Y1 a rectangle covers.
    struct CellSpan {
        int X0, X1, Y0, Y1;
    };
    // The overlap grid's place: the camera's view.
    struct OverlapGrid {
        Rect View;
        CellSpan Cells(const Rect& r) const;
    };

    // The steps of Draw: the renderers in view with content, in drawing order; the drawings of one
    // sorting order [begin, end) put in groups; the latest group of a state among the last few (or
    // the group count when none); a drawing noted in the cells it covers; the groups drawn.
    void CollectVisible(const Rect& view);
    void GroupRun(std::size_t begin, std::size_t end);
    std::size_t LatestGroupOf(const DrawState& state) const;
    void MarkCells(const CellSpan& cells, std::uint32_t item, std::size_t group);
    void EmitGroups(Batcher& batcher) const;
    // Whether a drawing of this order already placed in a group after the given one overlaps
    // bounds, which covers the given cells.
    bool OverlapsAfter(const Rect& bounds, std::size_t group, const CellSpan& cells) const;

    std::vector<WorldRenderer*> _renderers;  // in drawing order: sorting order, tie-break, creation
    // Scratch kept between frames so drawing allocates nothing once warm.
    struct Item {
        WorldRenderer* Renderer;
        std::uint64_t Rank;  // order and tie-break, as one number that sorts as the pair does
        DrawState State;
        Affine2 World;
        Rect Bounds;
    };
    struct Group {
        DrawState State;
        std::vector<std::uint32_t> Members;
    };
    OverlapGrid _grid{};
    std::vector<Item> _items;
    std::vector<Group> _groups;
    std::size_t _groupCount = 0;
    std::vector<std::size_t> _groupOf;  // per item
    std::vector<std::vector<std::uint32_t>> _cells =
        std::vector<std::vector<std::uint32_t>>(GridSize * GridSize);
    std::vector<std::size_t> _cellTop =
        std::vector<std::size_t>(GridSize * GridSize);  // latest group per cell
    std::vector<int> _touched;
};

}  // namespace Ombrel::Engine
