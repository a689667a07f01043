#pragma once
// The boss's telegraph: when the boss speaks its tell, a centred row of up to four white rune
// glyphs forms under the boss bar, popping in, then pulsing and shivering while the step is
// pending. When the step lands each glyph dissolves and throws energy motes, in the colour of the
// stone type that answers it, down to its target cell, where the threat marks show the affliction
// as the motes arrive; a drain throws its glyph into the drained pool's vessel. A block deflects a
// glyph. Runs on scaled game time; the glyphs are made on first need and never destroyed.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/affliction.h"
#include "core/coord.h"
#include "core/stone_type.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class BoardView;
class EnergyMotes;
class ThreatMarks;

class BossCast : public Engine::Component {
  public:
    using Callback = std::function<void()>;

    // One affliction family's picture: Normal while forming, Lit while telegraphing.
    struct Rune {
        Engine::Shared<Engine::Sprite> Normal, Lit;
        bool Any() const { return Normal || Lit; }
        // Lit when lit and set; otherwise Normal when set, else Lit.
        const Engine::Shared<Engine::Sprite>& At(bool lit) const {
            return lit && Lit ? Lit : Normal ? Normal : Lit;
        }
    };

    enum class Phase : std::int32_t { Hidden = 0, Forming = 1, Telegraph = 2, Dissolving = 3 };

    struct Glyph {
        Engine::Ref<Engine::UiImage> Image;
        BossCast::Phase Phase = Phase::Hidden;
        float Age = 0;
        Engine::Vector2 Home;
        float Seed = 0;  // its own offset for the wobble
        BossCast::Rune Rune;
    };

    Rune Physical, Arcane, Infection, Frost, Void, Weaken, Drain;
    Engine::Ref<EnergyMotes> Motes;
    Engine::Ref<ThreatMarks> Marks;
    Engine::Ref<BoardView> Board;  // to find a target cell's stone
    std::shared_ptr<const StoneCatalog> Catalog;
    float GlyphSize = 150;
    float Spacing = 172;  // between glyph centres
    float FormSeconds = 0.22f;
    float Shiver = 3;
    float Pulse = 0.14f;
    float DissolveSeconds = 0.2f;
    float TravelSeconds = 0.42f;  // flight of a glyph's motes
    int MotesPerGlyph = 4;
    static constexpr int MaxGlyphs = 4;

    int Showing = 0;  // glyphs forming or telegraphing
    int Thrown = 0;   // targets thrown since the start

    // The telegraph of a coming step; the answer defaults to the type that answers the kind.
    void Form(Core::AfflictionKind kind, int level, int count);
    void Form(Core::AfflictionKind kind, int level, int count, Core::StoneType answer);
    // The step placed its afflictions on these cells, in this order.
    // Virtual so a test can listen to how placed afflictions are grouped.
    virtual void Throw(std::span<const Core::Coord> targets, Core::AfflictionKind kind, int level);
    // The step drains this pool; `landed` runs once per mote that reaches the vessel, or once at
    // once when nothing flies.
    void ThrowAt(Engine::RectTransform* vessel, Core::StoneType pool, int level, Callback landed);
    // A block stopped the attack: that many glyphs still pending fade out.
    void Deflect(int count);

    // The rune shown for a kind; a family without sprites shows Physical.
    const Rune& Pick(Core::AfflictionKind kind, int level) const;
    const std::vector<Glyph>& Glyphs() const { return _glyphs; }
    // The pop of a forming glyph: 1 at both ends, about 1.21 half way.
    static float Pop(float x);

  protected:
    void Update() override;

  private:
    Glyph& Take(int index);
    void Dissolve(Glyph& glyph, float age);
    void Step(Glyph& glyph, float dt);

    std::vector<Glyph> _glyphs;
    Core::AfflictionKind _kind = Core::AfflictionKind::None;
    int _level = 0;
    Engine::Colour _colour = Engine::Colour::White();
};

}  // namespace Ombrel::Game
