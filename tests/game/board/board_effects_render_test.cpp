// Board effects drawn into real frames with the baked art, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/board_text.h"
#include "engine/gl/image.h"
#include "engine/math/animation_math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "game/board/board_view.h"
#include "game/board/camera_shake.h"
#include "game/board/detonation_fx.h"
#include "game/board/shards.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "tests/engine/render/render_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::AfflictionKind;
using Core::Coord;
using Engine::Rgba8;
using Engine::Vector2;
using Engine::Vector3;

using Engine::Pi;
constexpr int Pixels = 240;
constexpr float PerUnit = 60;  // 4 units across: a 3 × 3 board with half a cell to spare each side

Engine::Shared<Engine::Sprite> Baked(const std::string& name, float perUnit = 100) {
    return Engine::Sprite::Whole(
        Engine::Texture::Load(std::filesystem::path(OMBREL_ASSET_DIR) / "sprites" / (name + ".png")), perUnit,
        {}, name);
}

// Takes the strongest channel, so a coloured light counts as much as a white one: pure red gives
// 1, where an average would give a third.
float Brightness(Rgba8 c) {
    return std::max({c.R, c.G, c.B}) / 255.0f;
}

// A 3 × 3 board with no stone art (the stones draw nothing), so every pixel is the effects'.
struct EffectsFrame {
    // The order of these members matters: board is made in frame's world, and view and shards are
    // added to board, so each line needs those above it.
    Engine::Testing::TestFrame frame{Pixels, Pixels, PerUnit};
    Engine::GameObject& board = frame.world.CreateObject("Board");
    BoardView& view = board.AddComponent<BoardView>();
    Shards& shards = board.AddComponent<Shards>();
    // Tests change these cells after the view was built from them. One that empties a cell
    // therefore calls Vanish on the view as well, to keep the two in step.
    Core::Board shown = Core::BoardText::Parse("A S V\nM R A\nS V M");

    EffectsFrame() {
        frame.world.GetTime().SetCaptureStep(1.0 / 60);
        shards.Sprites = {Baked("shard_0", 32), Baked("shard_1", 32), Baked("shard_2", 32),
                          Baked("shard_3", 32)};
        view.Build(shown);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) frame.world.Step(1.0 / 60);
    }
    // Draws the frame, and keeps it as a PNG when OMBREL_TEST_DATA names a folder.
    Engine::Image Draw(const std::string& name) {
        Engine::Image image = frame.Draw();
        if (const char* dir = std::getenv("OMBREL_TEST_DATA")) {
            Engine::SavePng(image, std::filesystem::path(dir) / ("board_fx_" + name + ".png"));
        }
        return image;
    }
    // The brightest pixel within a couple of pixels of a board-local point.
    float Brightest(const Engine::Image& image, Vector2 at, int reach = 2) const {
        // Takes the maximum over a square around the point, 5 × 5 pixels at the default reach, so
        // that rounding or thin art does not make a probe miss. Pixels off the image are skipped,
        // and the result is 0 if none is on it.
        const Vector3 screen = frame.camera.WorldToScreenPoint(Vector3(at));
        float best = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = static_cast<int>(std::floor(screen.x)) + dx;
                // Screen y counts up from the bottom, image rows down from the top. The board's
                // centre, at screen (120, 120), is read at column 120, row 240 − 1 − 120 = 119.
                const int y = image.Height - 1 - static_cast<int>(std::floor(screen.y)) + dy;
                if (x >= 0 && y >= 0 && x < image.Width && y < image.Height)
                    best = std::max(best, Brightness(image.At(x, y)));
            }
        }
        return best;
    }
    // Pixels of the digit's gold in a box around a board-local point.
    int GoldIn(const Engine::Image& image, Vector2 at, float half) const {
        // The coordinates go to At without clipping, so the box has to lie inside the image.
        // Around (0.3, 0.3) with half 0.15 it covers roughly pixels 129 to 147 on each axis,
        // counted from the bottom left.
        int gold = 0;
        const Vector3 lo = frame.camera.WorldToScreenPoint(Vector3(at - Vector2{half, half}));
        const Vector3 hi = frame.camera.WorldToScreenPoint(Vector3(at + Vector2{half, half}));
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
                const Rgba8 c = image.At(x, image.Height - 1 - y);
                // Each pixel that passes adds 1. The last condition turns greyish pixels away:
                // (160, 110, 100) meets the first three, but 160 is not above 100 + 80.
                gold += c.R > 150 && c.G > 100 && c.B < 120 && c.R > c.B + 80;
            }
        }
        return gold;
    }
};

// A point on the ring clock's band of the centre cell, turn (0..1) clockwise from the top.
Vector2 OnBand(float turn) {
    // Sine goes to x and cosine to y, which turns clockwise from the top: 0 gives (0, 0.468), 0.25
    // gives (0.468, 0) and 0.8 gives about (−0.445, 0.145), at the upper left.
    const float radius = 0.36f * 1.3f;
    return {std::sin(2 * Pi * turn) * radius, std::cos(2 * Pi * turn) * radius};
}

struct MarksFrame : EffectsFrame {
    ThreatMarks& marks = board.AddComponent<ThreatMarks>();

    MarksFrame() {
        marks.Physical = {Baked("ring_physical_empty"), Baked("ring_physical_full")};
        marks.Arcane = {Baked("ring_arcane_empty"), Baked("ring_arcane_full")};
        marks.Infection = {Baked("ring_infection_empty"), Baked("ring_infection_full")};
        marks.RingShader = Engine::Shader::Load(
            "Threat Ring Test", std::filesystem::path(OMBREL_ASSET_DIR) / "shaders" / "threat_ring.glsl");
        marks.LevelChip = Baked("chip");
        marks.Frost = Baked("frost");
        marks.Void = Baked("void");
        marks.Corruption = Baked("rot");
        marks.CorruptionBound = Baked("rot_bound");
    }
    // Changes the board's data alone; the marks learn of it at the next Sync, which reads the
    // board at the tick it is given.
    void Afflict(Coord cell, Core::Affliction affliction) { shown[cell] = shown[cell].With(affliction); }
    void Sync(int tick) { marks.Sync(&shown, tick, nullptr); }
};

TEST(ThreatMarksRenderTest, EachKindDrawsItsMarkOverItsCell) {
    const struct Case {
        const char* Name;
        AfflictionKind Kind;
        bool Clock;   // a ring that fills clockwise
        bool Chip;    // the digit shows
        bool Centre;  // something bright at the cell's centre
    } cases[] = {
        {.Name = "threat", .Kind = AfflictionKind::Threat, .Clock = true, .Chip = true, .Centre = false},
        {.Name = "arcane",
         .Kind = AfflictionKind::ArcaneThreat,
         .Clock = true,
         .Chip = true,
         .Centre = false},
        {.Name = "infection",
         .Kind = AfflictionKind::Infection,
         .Clock = true,
         .Chip = true,
         .Centre = false},
        {.Name = "corruption",
         .Kind = AfflictionKind::Corruption,
         .Clock = false,
         .Chip = false,
         .Centre = true},
        {.Name = "weaken", .Kind = AfflictionKind::Weaken, .Clock = false, .Chip = false, .Centre = false},
        {.Name = "frozen", .Kind = AfflictionKind::Frozen, .Clock = false, .Chip = true, .Centre = true},
        {.Name = "void", .Kind = AfflictionKind::Void, .Clock = false, .Chip = true, .Centre = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each kind gets a world of its own, so no mark of the case before can light a probe.
        MarksFrame f;
        // Board and view are both brought to an empty cell here, before the affliction is added to
        // it.
        if (c.Kind == AfflictionKind::Void) {
            f.shown[{1, 1}] = Core::Cell::Void(Core::StoneType::Rune);
            f.view.Vanish({1, 1});
        }
        // Six tenths of the way through its clock.
        f.Afflict({1, 1}, {c.Kind, 1, 1000, 0});
        // Both syncs use tick 600 of 1000, so the fill stays at 0.6 while the step between them
        // moves the world's time on.
        f.Sync(600);
        f.Step();
        f.Sync(600);
        const Engine::Image image = f.Draw(c.Name);
        EXPECT_LT(f.Brightest(image, {1.2f, 1.2f}), 0.05f) << "a neighbour's cell stays dark";
        if (c.Clock) {
            // Filled clockwise from the top (under the chip) to six tenths: bright at the bottom
            // right, dim at the top left.
            EXPECT_GT(f.Brightest(image, OnBand(0.45f)), 0.85f);
            // Turn 0.8 lies beyond the filled 0.6. It needs both limits: the upper one catches a
            // ring filled too far, the lower one a ring whose empty part is missing.
            EXPECT_LT(f.Brightest(image, OnBand(0.8f)), 0.6f);
            EXPECT_GT(f.Brightest(image, OnBand(0.8f)), 0.1f) << "the empty ring still shows";
        }
        if (c.Kind == AfflictionKind::Void) {
            EXPECT_LT(f.Brightest(image, {0, 0}, 1), 0.1f) << "a dark tear";
            float arms = 0;
            // Tries 24 points on a circle 0.468 × 0.65 = 0.304 from the centre and keeps the
            // brightest, so the test does not depend on the angle at which the arms stand.
            for (float turn = 0; turn < 1; turn += 1.0f / 24)
                arms = std::max(arms, f.Brightest(image, OnBand(turn) * 0.65f));
            EXPECT_GT(arms, 0.6f) << "its spiral arms";
        }
        if (c.Centre) {
            EXPECT_GT(f.Brightest(image, {0, 0}), 0.4f);
        }
        if (c.Kind == AfflictionKind::Weaken) {
            // A reach of 20 pixels is a third of a cell each way, so this looks at a 41 × 41
            // square and not just at the centre.
            EXPECT_LT(f.Brightest(image, {0, 0}, 20), 0.05f) << "nothing drawn";
        }
        const int gold = f.GoldIn(image, {0.3f, 0.3f}, 0.15f);
        if (c.Chip) {
            EXPECT_GT(gold, 3) << "the digit";
        } else {
            EXPECT_EQ(gold, 0);
        }
    }
}

TEST(ThreatMarksRenderTest, APendingMarkWaitsItsArrivalAReleaseFadesAndClearEmpties) {
    MarksFrame f;
    f.Afflict({1, 1}, {AfflictionKind::Threat, 1, 1000, 0});
    // The board already carries the threat, but its mark must stay hidden through Sync until
    // Arrive is called for the cell.
    f.marks.Expect({1, 1});
    f.Sync(500);
    EXPECT_LT(f.Brightest(f.Draw("pending"), OnBand(0.4f)), 0.05f);
    f.marks.Arrive({1, 1});
    for (int i = 0; i < 12; ++i) {  // past the landing punch
        f.Step();
        f.Sync(500);
    }
    EXPECT_GT(f.Brightest(f.Draw("arrived"), OnBand(0.4f)), 0.8f);

    // Cleansed before the release, so the syncs that follow find nothing to mark in this cell and
    // what they leave on it is the fading ghost.
    f.shown[{1, 1}] = f.shown[{1, 1}].Cleansed();
    f.marks.Release({1, 1}, true);
    EXPECT_EQ(f.marks.LiveShards(), 20);
    for (int i = 0; i < 20; ++i) {
        f.Step();
        f.Sync(500);
    }
    // A third of a second on: the ghost, still full size, fading.
    const Engine::Image ghost = f.Draw("ghost");
    // Above 0.03 the ghost is still there; below 0.5 it is clearly fainter than the arrived mark,
    // which passed 0.8.
    const float faded = f.Brightest(ghost, OnBand(0.55f), 3);
    EXPECT_GT(faded, 0.03f);
    EXPECT_LT(faded, 0.5f);

    f.Afflict({0, 0}, {AfflictionKind::Threat, 1, 1000, 0});
    f.Afflict({2, 2}, {AfflictionKind::Frozen, 1, 0, 0});
    f.marks.Expect({2, 2});
    f.Sync(500);
    f.marks.Clear();
    // Steps without a Sync, because the board still holds both afflictions and a Sync would bring
    // their marks back, as the one at the end does. The count of 2 there also shows that Clear
    // dropped the wait set for (2, 2).
    for (int i = 0; i < 60; ++i) f.Step();
    EXPECT_EQ(f.marks.Count(), 0);
    const Engine::Image cleared = f.Draw("cleared");
    for (Coord cell : f.shown.AllCoords()) {
        const Vector3 at = f.view.CellToLocal(cell);
        EXPECT_LT(f.Brightest(cleared, at.XY(), 10), 0.05f) << cell.ToString();
    }
    f.Sync(500);
    EXPECT_EQ(f.marks.Count(), 2) << "after Clear nothing is pending";
}

TEST(ThreatMarksRenderTest, ADigitStaysAboveShardsWhicheverWasMadeFirst) {
    std::string first;
    for (bool shardsFirst : {true, false}) {
        MarksFrame f;
        // The same seed in both passes makes the shards fly alike, so the order of making is the
        // one difference left and the images can be compared byte for byte.
        f.frame.world.GetRandom().Seed(7);
        f.shards.Sprites = {Engine::Sprite::Whole(Engine::Texture::White(), 4)};
        f.marks.LevelChip = nullptr;
        f.Afflict({1, 1}, {AfflictionKind::Threat, 1, 1000, 0});
        // Pure blue shards cannot pass the gold test. Thrown from the digit's place, they would
        // lower the gold count if they were drawn over it.
        auto throwShards = [&] { f.shards.Throw({0.3f, 0.3f, 0}, {0, 0, 1, 1}, 12, 0.01f, 100, 3); };
        if (shardsFirst) throwShards();
        f.Sync(500);
        if (!shardsFirst) throwShards();
        f.Step();
        f.Sync(500);
        const Engine::Image image = f.Draw(shardsFirst ? "digit_after_shards" : "digit_before_shards");
        EXPECT_GT(f.GoldIn(image, {0.3f, 0.3f}, 0.15f), 3) << shardsFirst;
        const std::string bytes(image.Pixels.begin(), image.Pixels.end());
        if (first.empty()) {
            first = bytes;
        } else {
            EXPECT_TRUE(bytes == first) << "the same frame either way";
        }
    }
}

TEST(DetonationRenderTest, BurstsExplosionsAndCollapsesLightTheirCellsAndShakeTheCamera) {
    const struct Case {
        const char* Name;
        Core::DetonationKind Kind;
        int Tier;
        // For a line burst these cells also give the direction: the row and column cases share
        // kind, tier and anchor and differ in what was cleared. The explosion clears nothing and
        // still lights up around its anchor.
        std::vector<Coord> Cleared;
        // Cell rows count downward while local y points up, so cell (0, 0) of the collapse is
        // probed at (−1, 1) and cell (2, 2) at (1, −1).
        std::vector<Vector2> Lit;   // board-local points that light up
        std::vector<Vector2> Dark;  // and points that stay dark
        float Shake;
    } cases[] = {
        {.Name = "row",
         .Kind = Core::DetonationKind::LineBurst,
         .Tier = 2,
         .Cleared = {{0, 1}, {1, 1}, {2, 1}},
         .Lit = {{-1.4f, 0}, {1.4f, 0}},
         .Dark = {{0, 1.2f}, {0, -1.2f}},
         .Shake = 0.65f},
        {.Name = "column",
         .Kind = Core::DetonationKind::LineBurst,
         .Tier = 2,
         .Cleared = {{1, 0}, {1, 1}, {1, 2}},
         .Lit = {{0, 1.4f}, {0, -1.4f}},
         .Dark = {{1.2f, 0}, {-1.2f, 0}},
         .Shake = 0.65f},
        {.Name = "explosion",
         .Kind = Core::DetonationKind::Explosion,
         .Tier = 3,
         .Cleared = {},
         .Lit = {{0, 0}, {0.5f, 0}},
         .Dark = {{1.9f, 1.9f}},
         .Shake = 0.85f},
        {.Name = "collapse",
         .Kind = Core::DetonationKind::ResonantCollapse,
         .Tier = 4,
         .Cleared = {{0, 0}, {2, 2}},
         .Lit = {{-1, 1}, {1, -1}, {0, 0}},
         .Dark = {{1.9f, 1.9f}},
         .Shake = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EffectsFrame f;
        f.shards.Sprites.clear();  // the pulses alone
        DetonationFx& fx = f.board.AddComponent<DetonationFx>();
        fx.Flash = Baked("flash");
        fx.Beam = Baked("beam");
        CameraShake& shake = f.frame.camera.Owner().AddComponent<CameraShake>();
        fx.Shake = &shake;
        Core::Detonation detonation;
        detonation.Kind = c.Kind;
        detonation.Anchor = {1, 1};
        detonation.Tier = c.Tier;
        detonation.Cleared = c.Cleared;
        fx.Play(detonation, f.view, {1, 0.8f, 0.4f, 1});
        // Read before any step, since the strength falls with time. It grows with the tier: 0.65,
        // 0.85 and 1 for tiers 2, 3 and 4.
        EXPECT_FLOAT_EQ(shake.Strength(), c.Shake);
        shake.Amplitude = 0;  // the camera stays put for the probes
        f.Step(12);           // .2 s: every pulse at full size
        const Engine::Image image = f.Draw(c.Name);
        for (Vector2 at : c.Lit) EXPECT_GT(f.Brightest(image, at), 0.2f) << at.x << "," << at.y;
        for (Vector2 at : c.Dark) EXPECT_LT(f.Brightest(image, at), 0.05f) << at.x << "," << at.y;
    }
}

TEST(WeaveThreadsRenderTest, ThreadsJoinEachPatternsBoundCellsUntilTheWeaveCloses) {
    EffectsFrame f;
    WeaveThreads& threads = f.board.AddComponent<WeaveThreads>();
    threads.ThreadSprite = Baked("thread");
    threads.AuraSprite = Baked("aura");
    threads.Jitter = 0;        // straight main strands for the probes
    threads.StrandRadius = 0;  // and helix strands on top of them
    Core::WeaveState weave;
    // This pattern spans the top row, at local y 1; the next one joins the two lower cells of the
    // left column, at x −1 from y 0 to −1. The bright probes sit half way between neighbouring
    // centres, such as (−0.5, 1).
    weave.Bind(
        {Core::Pattern(Core::StoneType::Attack, {{0, 0}, {1, 0}, {2, 0}}), {}, false, Core::BurstAxis::Row});
    weave.Bind({Core::Pattern(Core::StoneType::Rune, {{0, 1}, {0, 2}}), {}, false, Core::BurstAxis::Row});
    threads.Show(&weave, &f.shown);
    f.Step();
    const Engine::Image image = f.Draw("threads");
    // Along the top row and down the left column, between cell centres; nothing across the others.
    for (Vector2 at : {Vector2{-0.5f, 1}, Vector2{0.5f, 1}, Vector2{-1, -0.5f}}) {
        EXPECT_GT(f.Brightest(image, at), 0.5f) << at.x << "," << at.y;
    }
    EXPECT_LT(f.Brightest(image, {0.5f, -0.5f}), 0.1f);
    // This is the centre of cell (2, 2), which neither pattern binds.
    EXPECT_LT(f.Brightest(image, {1, -1}), 0.1f);

    // Clear alone has to take the threads away: weave still holds both patterns when the next
    // frame is drawn.
    threads.Clear();
    f.Step();
    const Engine::Image closed = f.Draw("threads_closed");
    EXPECT_LT(f.Brightest(closed, {-0.5f, 1}), 0.05f);
}

}  // namespace
}  // namespace Ombrel::Game
