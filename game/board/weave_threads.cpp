/*
 * Draws a glowing overlay for a set of bound cells: one rebuilt mesh for the threads, reused
 * sprites for the auras and pooled sprites for the motes. Show and ShowPatterns refill the shared
 * links and sources between Begin and Settle, and Settle turns the source count into the intensity
 * that scales brightness, size and emission. Update reads that state each frame. Thread geometry
 * is worked out afresh from the time, while motes carry their own state and can outlive the links
 * that spawned them.
 */
#include "game/board/weave_threads.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

using Core::Coord;
using Engine::Colour;
using Engine::Vector3;

namespace {

// Auras at -6 sit under even the low threads, and motes at 30 stay above the high ones.
constexpr int OverOrder = 20;
constexpr int UnderOrder = -5;
constexpr int AuraOrder = -6;
constexpr int MoteOrder = 30;

// Callers divide by this, so it is floored above zero; a missing sprite counts as one unit wide.
float WidthOf(const Engine::Shared<Engine::Sprite>& sprite) {
    return sprite ? std::max(sprite->LocalBounds().Size().x, 0.0001f) : 1.0f;
}
float HeightOf(const Engine::Shared<Engine::Sprite>& sprite) {
    return sprite ? std::max(sprite->LocalBounds().Size().y, 0.0001f) : 1.0f;
}

// Every channel moved toward white by k.
Engine::Colour Whiten(Engine::Colour c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace

void WeaveThreads::Awake() {
    _board = Owner().GetComponent<BoardView>();
    _auraRoot = &Owner().CreateChild("Auras");
    _threadRoot = &Owner().CreateChild("Threads");
    _moteRoot = &Owner().CreateChild("Motes");
}

// Looks again while the reference is empty, so a view missing at Awake can be found later. Callers
// must still expect null.
const BoardView* WeaveThreads::Board() {
    if (!_board) _board = Owner().GetComponent<BoardView>();
    return _board.Get();
}

float WeaveThreads::Ci() const {
    return Engine::Clamp01(_intensity);
}

// Leaves the renderers, intensity and flying motes alone. Callers must end with Settle, which
// recomputes the intensity and hides auras no longer claimed.
void WeaveThreads::Begin() {
    _links.clear();
    _sources.clear();
    _auraColours.clear();
    _liveAuras = 0;
}

void WeaveThreads::Show(const Core::WeaveState* weave, const Core::Board* board) {
    Begin();
    _charge = 0;
    if (!weave || !weave->IsWeaving()) {
        Settle();
        return;
    }
    _sources.assign(weave->BoundCells.begin(), weave->BoundCells.end());
    for (const Core::BoundPattern& bound : weave->Bound) {
        // Only special cells raise the tier, and the highest one sets the charge: tier 1 gives
        // 0.25, tier 3 gives 0.75, and from tier 4 on it is held at 1.
        int tier = 0;
        if (board) {
            for (Coord cell : bound.Pattern.Cells()) {
                if (board->InBounds(cell) && (*board)[cell].IsSpecial())
                    tier = std::max(tier, (*board)[cell].Tier);
            }
        }
        const float charge = Engine::Clamp01(0.25f * static_cast<float>(tier));
        _charge = std::max(_charge, charge);
        LinkPattern(bound.Pattern.Cells(), charge);
    }
    for (const Core::ChargedFusion& fusion : weave->Fusions) {
        // A recipe without a name gets a flat 0.5. Otherwise each tier adds an eighth: a sum of 4
        // gives 0.5, and 8 or more gives 1.
        const float charge = fusion.Recipe.Name.empty()
                                 ? 0.5f
                                 : Engine::Clamp01(0.125f * static_cast<float>(fusion.Recipe.TierSum));
        _charge = std::max(_charge, charge);
        AddLink(fusion.Anchor, fusion.Partner, charge);
    }
    Settle();
}

void WeaveThreads::ShowPatterns(std::span<const Core::Pattern> patterns) {
    if (!patterns.empty()) ++_patternsShown;
    Begin();
    for (const Core::Pattern& pattern : patterns) {
        // A cell shared by two patterns is a source twice.
        _sources.insert(_sources.end(), pattern.Cells().begin(), pattern.Cells().end());
        LinkPattern(pattern.Cells(), 0);
    }
    Settle();
}

// Tests every ordered pair but accepts b only just right of a or just below it, so a neighbouring
// pair gives one link, not two. A row of three cells gives 2 links, a two-by-two block 4.
void WeaveThreads::LinkPattern(std::span<const Coord> cells, float charge) {
    for (Coord a : cells) {
        for (Coord b : cells) {
            const bool right = b.Y == a.Y && b.X == a.X + 1;
            const bool below = b.X == a.X && b.Y == a.Y + 1;
            if (right || below) AddLink(a, b, charge);
        }
    }
}

void WeaveThreads::AddLink(Coord a, Coord b, float charge) {
    const BoardView* board = Board();
    if (!board) return;
    const Vector3 pa = board->CellToLocal(a);
    const Vector3 pb = board->CellToLocal(b);
    Vector3 d = pb - pa;
    const float length = d.XY().Length();
    d = length <= 0.00001f ? Vector3{} : d * (1 / length);
    const float reach = Overhang * board->CellSize();
    // The seed depends on the coordinates alone, so a rebuilt thread keeps its place in the noise.
    // For a = (1, 2) and b = (2, 2) it is (34 + 31 + 14 + 2) * 0.37 = 29.97.
    const float seed = static_cast<float>(17 * a.Y + 31 * a.X + 7 * b.X + b.Y) * 0.37f;
    const Engine::Colour ca = board->AccentAt(a);
    const Engine::Colour cb = board->AccentAt(b);
    const Engine::Colour average{(ca.r + cb.r) / 2, (ca.g + cb.g) / 2, (ca.b + cb.b) / 2, (ca.a + cb.a) / 2};
    _links.push_back({pa - d * reach, pb + d * reach, seed, average, charge});
}

void WeaveThreads::Settle() {
    // Hides threads and auras at once instead of at the next Update. Motes in flight are left to
    // MoveMotes.
    if (_sources.empty()) {
        _intensity = 0;
        _liveSegments = 0;
        if (_segments != nullptr) _segments->SetEnabled(false);
        for (Engine::SpriteRenderer* aura : _auras) aura->SetEnabled(false);
        return;
    }
    // Keeps the range at least one cell wide, so the division cannot be by zero when FullAt is not
    // above FaintAt. With 3 and 12, six sources give 0.3 + 0.7 * 3 / 9 = 0.53.
    const int full = std::max(FullAt, FaintAt + 1);
    const float n = static_cast<float>(_sources.size());
    _intensity = MinPresence + (1 - MinPresence) * Engine::Clamp01((n - static_cast<float>(FaintAt)) /
                                                                   static_cast<float>(full - FaintAt));
    for (Coord cell : _sources) MakeAura(cell);
    for (std::size_t k = static_cast<std::size_t>(_liveAuras); k < _auras.size(); ++k)
        _auras[k]->SetEnabled(false);
}

void WeaveThreads::MakeAura(Coord cell) {
    const BoardView* board = Board();
    if (!AuraSprite || !board) return;
    // _liveAuras is both the count and the next free slot, so a renderer is created only when the
    // existing ones are all taken. _auraColours grows in step with it.
    const std::size_t k = static_cast<std::size_t>(_liveAuras);
    if (k == _auras.size()) {
        auto& made = _auraRoot->CreateChild("Aura").AddComponent<Engine::SpriteRenderer>();
        made.SetSortingOrder(AuraOrder);
        _auras.push_back(&made);
    }
    Engine::SpriteRenderer& aura = *_auras[k];
    aura.SetSprite(AuraSprite);
    aura.SetEnabled(true);
    aura.GetTransform().SetLocalPosition(board->CellToLocal(cell));
    _auraColours.push_back(board->AccentAt(cell));
    ++_liveAuras;
}

// Emit runs before MoveMotes because new motes start at zero scale, and MoveMotes then sizes and
// places them in the same frame.
void WeaveThreads::Update() {
    const Engine::Time& time = GetWorld().GetTime();
    const float t = static_cast<float>(time.TimeSinceStart());
    const float dt = static_cast<float>(time.DeltaTime());
    DrawThreads(t);
    DrawAuras(t);
    Emit(dt);
    MoveMotes(dt);
}

void WeaveThreads::DrawThreads(float t) {
    _liveSegments = 0;
    _segmentCorners.clear();
    _segmentUvs.clear();
    _segmentColours.clear();
    const BoardView* board = Board();
    if (ThreadSprite && !_links.empty() && board) {
        const float ci = Ci();
        const float cell = board->CellSize();
        // Each gain is the factor reached at ci = 1. DetailGain 2.6 gives 1.8 at ci = 0.5;
        // JitterGain 0.85 is below 1, so strong threads swing slightly less, but faster and finer.
        const float wander = cell * Jitter * (1 + (JitterGain - 1) * ci);
        const float detail = JitterDetail * (1 + (DetailGain - 1) * ci);
        const float speed = JitterSpeed * (1 + (SpeedGain - 1) * ci);
        const float alpha = FaintAlpha + (FullAlpha - FaintAlpha) * ci;
        const float sx = WidthOf(ThreadSprite);
        const float sy = HeightOf(ThreadSprite);
        for (const Link& link : _links) {
            // Strand -1 is the main one, drawn even with Strands at 0. By default a link takes 3
            // strands of 10 quads.
            for (int strand = -1; strand < Strands; ++strand)
                DrawStrand(link, strand, t, wander, detail, speed, alpha, sx, sy);
        }
    }
    ShowSegments();
}

void WeaveThreads::ShowSegments() {
    if (_liveSegments == 0) {
        if (_segments != nullptr) _segments->SetEnabled(false);
        return;
    }
    if (_segments == nullptr) {
        // Made at the first thread, after the stones' views, so threads over the stones stack above
        // a lifted stone of the same order.
        Engine::GameObject& object = _threadRoot->CreateChild("Segments");
        _segmentMesh = std::make_shared<Engine::Mesh>();
        _segmentMesh->Name = "Weave Threads";
        object.AddComponent<Engine::MeshFilter>().SetMesh(_segmentMesh);
        _segments = &object.AddComponent<Engine::MeshRenderer>();
    }
    _segmentMesh->SetVertices(_segmentCorners);
    _segmentMesh->SetUVs(_segmentUvs);
    _segmentMesh->SetColours(_segmentColours);
    // The triangles depend only on how many quads there are: set again only when that changes.
    if (_segmentMesh->Triangles().size() != static_cast<std::size_t>(_liveSegments) * 6) {
        _segmentTriangles.clear();
        // The corners follow the order in which DrawSegment pushes them. Quad 1 owns vertices 4 to
        // 7 and adds 4, 5, 6, 4, 6, 7.
        for (int quad = 0; quad < _liveSegments; ++quad)
            for (int k : {0, 1, 2, 0, 2, 3}) _segmentTriangles.push_back(quad * 4 + k);
        _segmentMesh->SetTriangles(_segmentTriangles);
    }
    const auto* shown = _segments->PropertyBlock().GetTexture(Engine::ShaderIds::MainTex());
    if (shown == nullptr || *shown != ThreadSprite->Texture()) {
        Engine::MaterialPropertyBlock block;
        block.SetTexture(Engine::ShaderIds::MainTex(), ThreadSprite->Texture());
        _segments->SetPropertyBlock(block);
    }
    _segments->SetSortingOrder(OverStones ? OverOrder : UnderOrder);
    _segments->SetEnabled(true);
}

// Walks the link in n steps, joining successive points with segments. _board is used unchecked
// here and in DrawSegment because DrawThreads has tested it.
void WeaveThreads::DrawStrand(const Link& link, int strand, float t, float wander, float detail, float speed,
                              float baseAlpha, float sx, float sy) {
    const bool main = strand < 0;
    const float cell = _board->CellSize();
    const float c = link.Charge;
    const float cf = Engine::Clamp01(0.45f * c);
    const int n = std::max(Segments, 2);
    const Vector3 span = link.To - link.From;
    const float length = span.XY().Length();
    const Vector3 side = length <= 0.00001f ? Vector3{} : Vector3(-span.y, span.x, 0) * (1 / length);
    const Engine::Colour colour = Whiten(main ? Colour : link.Colour, cf);
    const float alpha = std::min(1.0f, (main ? 1.0f : 0.85f) * baseAlpha * (1 + 0.5f * c));
    // With the default sizes, a main strand at ci = 1 and charge 1 is 0.42 * 2.2 * 1.7 = 1.57
    // cells wide before the flow widens it.
    const float width =
        Width * cell * (main ? 1 : StrandWidth) * (1 + (WidthGain - 1) * Ci()) * (1 + 0.7f * c);

    Vector3 previous = link.From;
    for (int i = 1; i <= n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        Vector3 p = link.From + span * u;
        if (i < n) {
            // Noise and twist follow the distance in cells, so a longer thread gets more waves
            // instead of stretched ones.
            const float along = length * u / cell;
            float o;
            if (main) {
                o = wander *
                    (2 * Engine::PerlinNoise(along * detail + link.Seed, speed * (1 + 1.2f * c) * t) - 1);
            } else {
                // The strands share one sine, spread evenly over a turn: with two, the second is
                // half a turn on and mirrors the first.
                o = StrandRadius * cell *
                    std::sin(t * StrandSpeed +
                             2 * Engine::Pi * static_cast<float>(strand) /
                                 static_cast<float>(std::max(Strands, 1)) +
                             2 * Engine::Pi * StrandTurns * along);
            }
            // The half sine is 0 at both ends and 1 in the middle, so the strands meet at the ends
            // however far they swing.
            p = p + side * (std::sin(Engine::Pi * u) * o);
        }
        DrawSegment(previous, p, colour, alpha, width, t, sx, sy);
        previous = p;
    }
}

void WeaveThreads::DrawSegment(Vector3 p, Vector3 q, Engine::Colour colour, float alpha, float width, float t,
                               float sx, float sy) {
    // Must rise by one for every four vertices pushed, because ShowSegments builds the triangles
    // from this count.
    ++_liveSegments;
    const Vector3 m = (p + q) * 0.5f;
    const Engine::Vector2 span = (q - p).XY();
    const float length = span.Length();
    // The segment lies along its span: the direction gives the turn's cosine and sine at once.
    const Engine::Vector2 along = length > 0 ? span / length : Engine::Vector2{1, 0};
    // Brightness waves run along the threads.
    const float cell = _board->CellSize();
    // The phase depends only on position and time, so waves pass unbroken from thread to thread.
    // They run toward growing x + y, which gains 1.6 / 0.45 = 3.6 cells a second by default.
    const float wave =
        0.5f + 0.5f * std::sin(2 * Engine::Pi * ((m.x + m.y) / cell * FlowDensity - t * FlowSpeed));
    const float f = std::pow(wave, FlowSharpness);
    // Scales both width and alpha: 1 in a trough, up to 2.3 at a crest when ci = 1, which is why
    // the alpha is clamped below.
    const float e = 1 + FlowBoost * f * (0.35f + 0.65f * Ci());
    // The 15 % overlap hides the joints.
    const Engine::Vector2 scale{length * 1.15f / sx, e * width / sy};
    const Engine::Affine2 place{
        along.x * scale.x, along.y * scale.x, -along.y * scale.y, along.x * scale.y, m.x, m.y};
    const Engine::Rect local = ThreadSprite->LocalBounds().ToRect();
    const Engine::Rect uv = ThreadSprite->Uv();
    const Engine::Vector2 corners[4] = {{local.x, local.y},
                                        {local.x + local.width, local.y},
                                        {local.x + local.width, local.y + local.height},
                                        {local.x, local.y + local.height}};
    const Engine::Vector2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    const Engine::Colour shade = colour.WithAlpha(Engine::Clamp01(e * alpha));
    for (int k = 0; k < 4; ++k) {
        _segmentCorners.push_back(Vector3(place.Apply(corners[k]), m.z));
        _segmentUvs.push_back(uvs[k]);
        _segmentColours.push_back(shade);
    }
}

void WeaveThreads::DrawAuras(float t) {
    const BoardView* board = Board();
    if (_liveAuras == 0 || !AuraSprite || !board) return;
    const float ci = Ci();
    const float w = WidthOf(AuraSprite);
    for (int k = 0; k < _liveAuras; ++k) {
        Engine::SpriteRenderer& aura = *_auras[static_cast<std::size_t>(k)];
        // The 0.37 step per index keeps the auras from pulsing in unison. The rate is 0.6 * (1 +
        // _intensity) pulses a second.
        const float s = std::sin(Engine::Pi * 1.2f * (0.37f * static_cast<float>(k) + t * (_intensity + 1)));
        // Dividing by the sprite's width makes AuraSize a size in cells. At ci = 1 the default
        // swings from 1.39 to 1.91 cells.
        const float scale = (1 + AuraPulse * s * (0.3f + 0.7f * ci)) * board->CellSize() * AuraSize / w;
        aura.GetTransform().SetLocalScale({scale, scale});
        const float alpha = (AuraFaintAlpha + (AuraFullAlpha - AuraFaintAlpha) * ci) *
                            (0.75f + 0.25f * Engine::Clamp01(0.5f * s + 0.5f));
        const std::size_t i = static_cast<std::size_t>(k);
        aura.SetColour((i < _auraColours.size() ? _auraColours[i] : Colour).WithAlpha(alpha));
    }
}

// Zero scale keeps a mote from showing before MoveMotes sizes it. Emit fills in the rest through
// _motes.back(), fetched anew after each call because the append can move the vector's storage.
Engine::SpriteRenderer& WeaveThreads::NewMote(MoteKind kind) {
    if (!_motePool) _motePool = std::make_unique<SpritePool>(*_moteRoot, "Mote", MoteOrder);
    Engine::SpriteRenderer& renderer = _motePool->Take(MoteSprite);
    renderer.GetTransform().SetLocalScale({0, 0});
    Mote mote;
    mote.Renderer = &renderer;
    mote.Kind = kind;
    _motes.push_back(mote);
    return renderer;
}

void WeaveThreads::Emit(float dt) {
    const BoardView* board = Board();
    if (!MoteSprite || _sources.empty() || !board) return;
    Engine::Random& random = GetWorld().GetRandom();
    const float ci = Ci();
    const float cell = board->CellSize();
    const int sources = static_cast<int>(_sources.size());
    auto source = [&] { return _sources[static_cast<std::size_t>(random.Range(0, sources))]; };

    // The fraction left over is carried to the next frame, so the rate does not depend on frame
    // length. Twelve cells at ci = 1 earn 192 a second: a frame of 1/60 s adds 3.2, makes 3 and
    // keeps 0.2.
    _drawEmission += dt * DrawRate * static_cast<float>(sources) * (0.35f + 0.65f * ci);
    for (; _drawEmission >= 1; _drawEmission -= 1) {
        const Coord at = source();
        const Vector3 centre = board->CellToLocal(at);
        const float a = random.Range(0.0f, 2 * Engine::Pi);
        NewMote(MoteKind::Drawn);
        Mote& mote = _motes.back();
        mote.From =
            centre + Vector3(std::cos(a), std::sin(a), 0) * (cell * DrawRadius * random.Range(0.55f, 1.0f));
        mote.To = centre;
        mote.Life = DrawTime * random.Range(0.75f, 1.25f);
        mote.Colour = board->AccentAt(at);
    }
    // Squaring the intensity holds sparks back in small weaves: 3 cells at 0.3 give 1.9 a second,
    // 12 cells at 1 give 84.
    _sparkEmission += dt * SparkRate * static_cast<float>(sources) * _intensity * _intensity;
    for (; _sparkEmission >= 1; _sparkEmission -= 1) {
        const Coord at = source();
        const float a = random.Range(0.0f, 2 * Engine::Pi);
        NewMote(MoteKind::Spark);
        Mote& mote = _motes.back();
        mote.From = board->CellToLocal(at);
        // MoveMotes steps a spark on from its transform's position, so that must be set here; the
        // other kinds are placed from From.
        mote.Renderer->GetTransform().SetLocalPosition(mote.From);
        mote.Velocity = Vector3(std::cos(a), std::sin(a), 0) * (cell * SparkSpeed * random.Range(0.6f, 1.4f));
        mote.Life = SparkLife * random.Range(0.7f, 1.3f);
        mote.Colour = board->AccentAt(at);
    }
    if (_links.empty()) return;
    _dancerEmission += dt * DancerRate * static_cast<float>(_links.size()) * _intensity;
    for (; _dancerEmission >= 1; _dancerEmission -= 1) {
        const Link& link = _links[static_cast<std::size_t>(random.Range(0, static_cast<int>(_links.size())))];
        Vector3 d = link.To - link.From;
        const float length = d.XY().Length();
        d = length <= 0.00001f ? Vector3{} : d * (1 / length);
        NewMote(MoteKind::Dancer);
        Mote& mote = _motes.back();
        mote.From = link.From + (link.To - link.From) * random.Range(0.12f, 0.88f);
        mote.Velocity = d * (cell * DancerSpeed);
        if (random.Value() < 0.5f) mote.Velocity = mote.Velocity * -1.0f;
        mote.Sway = Vector3(-d.y, d.x, 0) * (cell * DancerSway * random.Range(0.6f, 1.4f));
        mote.Phase = random.Range(0.0f, 1.0f);
        mote.Life = DancerLife * random.Range(0.7f, 1.3f);
        mote.Colour = link.Colour;
    }
}

void WeaveThreads::MoveMotes(float dt) {
    const float cell = _board ? _board->CellSize() : 1;
    const float w = WidthOf(MoteSprite);
    const float ci = Ci();
    AgeRecords(_motes, dt, [&](Mote& mote, float h) {
        Vector3 at;
        float size = 0;
        float fade = 0;
        switch (mote.Kind) {
            case MoteKind::Drawn:
                // Squaring makes the mote speed up on its way in: at h = 0.5 it has covered a
                // quarter of the path.
                at = mote.From + (mote.To - mote.From) * std::min(h * h, 1.0f);
                size = cell * MoteSize * (1.1f - 0.65f * Engine::Clamp01(h));
                fade = 0.9f * std::sin(Engine::Pi * h);
                break;
            case MoteKind::Spark:
                at = mote.Renderer->GetTransform().LocalPosition() + mote.Velocity * dt;
                // Drag never reverses a spark, however long the frame.
                mote.Velocity = mote.Velocity * std::max(0.0f, 1 - 3.2f * dt);
                size = cell * MoteSize * (0.9f - 0.6f * Engine::Clamp01(h));
                fade = (1 - h) * (1 - h);
                break;
            case MoteKind::Dancer: {
                // Phase and DancerSwaySpeed count in turns, so 3.2 means 3.2 full swings a second.
                // The mote is largest at either edge of its swing.
                const float s = std::sin(2 * Engine::Pi * (mote.Phase + mote.Age * DancerSwaySpeed));
                at = mote.From + mote.Velocity * mote.Age + mote.Sway * s;
                size = cell * MoteSize * 0.7f * (0.8f + 0.3f * std::min(std::abs(s), 1.0f));
                fade = std::sin(Engine::Pi * h);
                break;
            }
        }
        // Each fade above has come down to 0 at h = 1, so a mote does not vanish while still
        // visible.
        Engine::Transform& transform = mote.Renderer->GetTransform();
        transform.SetLocalPosition(at);
        transform.SetLocalScale({size / w, size / w});
        mote.Renderer->SetColour(mote.Colour.WithAlpha(fade * (0.7f + 0.3f * ci)));
    });
}

}  // namespace Ombrel::Game
