#pragma once
// A thick, soft-edged curved line with a bright core: a quadratic curve drawn as a custom UI mesh,
// a decorative connector on screens. Five lanes run along it: clear edges, a solid body and a
// lighter, denser core line.

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/ui/graphic.h"

namespace Ombrel::Game {

class UiCurve : public Engine::Graphic {
  public:
    // Start, control point and end, in the graphic's local space.
    Engine::Vector2 A, Control, B;
    float Thickness = 6;
    // The solid body's share of the thickness.
    float CoreShare = 0.4f;
    // How far the core line is lightened toward white.
    float CoreBlend = 0.75f;
    // Rows along the curve less one; at least 4.
    int Segments = 24;

    // Ends at a and b, bowed to the left of a→b by bow × their distance.
    void Set(Engine::Vector2 a, Engine::Vector2 b, float bow);
    Engine::Vector2 Point(float t) const;

    UiCurve() { RaycastTarget = false; }

  protected:
    void PopulateMesh(Engine::UiMesh& mesh, const Engine::Rect& rect,
                      const Engine::UiBuildContext& context) override;
    // The scene may move the points or change the colour directly, without asking for a rebuild.
    bool LookChanged(const Engine::UiBuildContext& context) override;

  private:
    struct Shape {
        Engine::Vector2 A, Control, B;
        float Thickness, CoreShare, CoreBlend;
        int Segments;
        Engine::Colour Colour;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape Current() const { return {A, Control, B, Thickness, CoreShare, CoreBlend, Segments, Colour}; }
    Shape _built{};
};

}  // namespace Ombrel::Game
