// Something a canvas draws: a mesh in its rectangle's space, a texture and a colour. Subclasses
// fill the mesh; custom-mesh graphics derive from it directly and ask for a rebuild when their
// shape changes.
#pragma once

#include "engine/math/colour.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Ombrel::Engine {

class GlyphAtlas;
class Texture;

// What a graphic may need while it builds its mesh.
struct UiBuildContext {
    float PixelsPerUnit = 1;                // screen pixels per UI unit: text is drawn at this density
    GlyphAtlas* Atlas = nullptr;            // where text finds its glyphs
    const Texture* AtlasTexture = nullptr;  // the atlas on the GPU (none without GL)
};

// Something the UI draws in its rectangle, with a colour and a tint.
class Graphic : public Component {
  public:
    // The graphic's own colour, baked into the mesh by images and labels.
    Engine::Colour Colour = Engine::Colour::White();
    // Whether it catches the pointer (its rectangle is the area that does).
    bool RaycastTarget = true;
    // A colour over the mesh that needs no rebuild: how buttons show their states.
    Engine::Colour Tint = Engine::Colour::White();

    // Asks for the mesh to be built again before the next draw.
    void SetVerticesDirty() { _dirty = true; }
    // The graphic's rectangle (added with the graphic when the object has none).
    RectTransform& GetRectTransform() const;

    // The mesh for this frame, built when asked for, when the rectangle changed, or when the
    // subclass says its look changed.
    const UiMesh& Mesh(const UiBuildContext& context);
    // The texture drawn with; nullptr draws plain white.
    virtual const Texture* MainTexture(const UiBuildContext& context) const;
    // Whether the mesh is laid out on the screen's pixel grid from its rectangle's lower-left corner,
    // so the canvas moves that corner onto a whole pixel (while the graphic is upright).
    virtual bool SnapsToPixels() const { return false; }

  protected:
    void Awake() override;
    // Fills `mesh` (empty on entry) for the rectangle `rect`, in the rectangle's own space.
    virtual void PopulateMesh(UiMesh& mesh, const Engine::Rect& rect, const UiBuildContext& context) = 0;
    // Whether the mesh must be rebuilt although nobody asked; images rebuild every frame (a quad is cheap).
    virtual bool LookChanged(const UiBuildContext&) { return false; }

  private:
    mutable Ref<RectTransform> _rect;  // found (or added) on first need, also before the component wakes
    UiMesh _mesh;
    Engine::Rect _builtFor{};
    bool _dirty = true;
};

}  // namespace Ombrel::Engine
