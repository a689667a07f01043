#pragma once
// While a weave is open, shows what it holds: a glowing thread between every two orthogonally
// adjacent cells of each bound pattern and between the two stones of each charged fusion, a soft
// aura under every bound cell, and motes drawn in toward the bound stones, sparks thrown out of
// them and dancers gliding along the threads. The more cells the weave binds, the stronger it all
// gets. Each thread is a chain of stretched sprite segments: a main strand wandering with noise and
// helix strands winding around it. Lives on the board object beside the board view.

#include <memory>
#include <span>
#include <vector>

#include "core/board.h"
#include "core/pattern.h"
#include "core/weave_state.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "game/board/sprite_pool.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class BoardView;

enum class MoteKind : int { Drawn = 0, Spark = 1, Dancer = 2 };

struct Mote {
    Engine::SpriteRenderer* Renderer = nullptr;
    MoteKind Kind = MoteKind::Drawn;
    Engine::Colour Colour = Engine::Colour::White();
    Engine::Vector3 From, To, Velocity, Sway;
    float Phase = 0, Age = 0, Life = 0;
};

class WeaveThreads : public Engine::Component {
  public:
    // Sizes in cells (× the board view's CellSize); ci is the intensity clamped to [0, 1].
    Engine::Shared<Engine::Sprite> ThreadSprite;                        // segment art; no threads without it
    Engine::Shared<Engine::Sprite> MoteSprite;                          // no motes without it
    Engine::Shared<Engine::Sprite> AuraSprite;                          // no auras without it
    Engine::Colour Colour{231.0f / 255, 166.0f / 255, 28.0f / 255, 1};  // main strand; aura fallback
    float Width = 0.42f;
    float Overhang = 0.06f;  // past each cell centre
    int Segments = 10;       // per strand, at least 2 drawn
    bool OverStones = true;  // segments at order 20, else -5
    float WidthGain = 2.2f;
    int Strands = 2;            // helix strands per thread
    float StrandWidth = 0.42f;  // relative to the main strand
    float StrandRadius = 0.13f;
    float StrandTurns = 1.1f;  // per cell of thread length
    float StrandSpeed = 2.4f;  // radians per second
    float FaintAlpha = 0.55f;
    float FullAlpha = 1;
    float Jitter = 0.13f;
    float JitterGain = 0.85f;
    float JitterDetail = 2.4f;
    float DetailGain = 2.6f;
    float JitterSpeed = 2.6f;
    float SpeedGain = 2.2f;
    float FlowSpeed = 1.6f;
    float FlowDensity = 0.45f;  // waves per cell
    float FlowSharpness = 4;
    float FlowBoost = 1.3f;
    float AuraSize = 1.65f;
    float AuraFaintAlpha = 0.34f;
    float AuraFullAlpha = 0.85f;
    float AuraPulse = 0.16f;
    float DrawRate = 16;  // drawn-in motes per second per bound cell
    float DrawRadius = 2;
    float DrawTime = 0.6f;
    float SparkRate = 7;
    float SparkSpeed = 2.1f;
    float SparkLife = 0.55f;
    float DancerRate = 9;  // per second per thread
    float DancerSpeed = 1.1f;
    float DancerSway = 0.13f;
    float DancerSwaySpeed = 3.2f;
    float DancerLife = 0.8f;
    float MoteSize = 0.14f;
    int FaintAt = 3;  // bound cells at or below which intensity is MinPresence
    int FullAt = 12;  // bound cells at which intensity reaches 1
    float MinPresence = 0.3f;

    struct Link {
        Engine::Vector3 From, To;  // board-local
        float Seed;
        Engine::Colour Colour;
        float Charge;  // 0..1
    };

    // Shows the open weave; without one (or one that weaves nothing) hides everything. Without a
    // board every pattern counts as plain.
    void Show(const Core::WeaveState* weave, const Core::Board* board);
    // Shows a cascade step's patterns with plain threads.
    void ShowPatterns(std::span<const Core::Pattern> patterns);
    void Clear() { Show(nullptr, nullptr); }

    float Charge() const { return _charge; }
    int ThreadCount() const { return static_cast<int>(_links.size()); }
    float Intensity() const { return _intensity; }
    int PatternsShown() const { return _patternsShown; }
    int SourceCount() const { return static_cast<int>(_sources.size()); }
    int LiveSegments() const { return _liveSegments; }
    int LiveAuras() const { return _liveAuras; }
    const std::vector<Link>& Links() const { return _links; }
    const std::vector<Mote>& Motes() const { return _motes; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    const BoardView* Board();
    void Begin();
    void Settle();
    void LinkPattern(std::span<const Core::Coord> cells, float charge);
    void AddLink(Core::Coord a, Core::Coord b, float charge);
    void MakeAura(Core::Coord cell);
    void DrawThreads(float t);
    void DrawStrand(const Link& link, int strand, float t, float wander, float detail, float speed,
                    float alpha, float sx, float sy);
    void DrawSegment(Engine::Vector3 p, Engine::Vector3 q, Engine::Colour colour, float alpha, float width,
                     float t, float sx, float sy);
    void ShowSegments();
    void DrawAuras(float t);
    void Emit(float dt);
    void MoveMotes(float dt);
    Engine::SpriteRenderer& NewMote(MoteKind kind);
    float Ci() const;

    Engine::Ref<BoardView> _board;
    Engine::GameObject* _auraRoot = nullptr;
    Engine::GameObject* _threadRoot = nullptr;
    Engine::GameObject* _moteRoot = nullptr;
    std::vector<Link> _links;
    // Every segment of every thread is a quad of one mesh, drawn in one go; made at the first thread.
    Engine::MeshRenderer* _segments = nullptr;
    std::shared_ptr<Engine::Mesh> _segmentMesh;
    std::vector<Engine::Vector3> _segmentCorners;
    std::vector<Engine::Vector2> _segmentUvs;
    std::vector<Engine::Colour> _segmentColours;
    std::vector<int> _segmentTriangles;
    std::vector<Engine::SpriteRenderer*> _auras;
    int _liveSegments = 0;
    int _liveAuras = 0;
    std::vector<Engine::Colour> _auraColours;
    std::unique_ptr<SpritePool> _motePool;
    std::vector<Mote> _motes;
    std::vector<Core::Coord> _sources;
    float _drawEmission = 0;
    float _sparkEmission = 0;
    float _dancerEmission = 0;
    float _intensity = 0;
    float _charge = 0;
    int _patternsShown = 0;
};

}  // namespace Ombrel::Game
