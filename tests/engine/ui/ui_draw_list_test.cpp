/*
 * Checks how UiDrawList turns meshes into draw calls: it transforms and tints the vertices, clips
 * them to an optional view, and merges a mesh into an earlier call of the same texture when that
 * cannot change what lies on top. Tests add small quads in drawing order, then read the calls and
 * their meshes back. Textures are only compared by address here, so the addresses of local lists
 * do for them.
 */
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Ombrel::Engine {
namespace {

// Sums signed triangle areas, positive for counter-clockwise corners. Clipping that flipped the
// winding would therefore show up as a wrong area, as would lost or doubled triangles.
float Area(const UiMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vector2 a = mesh.Vertices[mesh.Indices[i]].Position;
        const Vector2 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
        const Vector2 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
        area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

TEST(UiDrawListTest, MapsTintsAndMergesCallsOfOneTexture) {
    UiMesh quad;
    quad.Quad({-5, -5, 10, 10}, {0, 0, 1, 1}, {1, 0.5f, 1, 1});
    UiDrawList list;
    const auto* atlas = reinterpret_cast<const Texture*>(&list);  // any distinct address serves as a texture
    // The tint multiplies the quad's own colour channel by channel, so (1, 0.5, 1, 1) times (1, 1,
    // 1, 0.5) gives (1, 0.5, 1, 0.5).
    list.Add(quad, nullptr, Affine2::Translation({100, 50}), {1, 1, 1, 0.5f}, std::nullopt);
    list.Add(quad, nullptr, Affine2::Translation({200, 50}), Engine::Colour::White(), std::nullopt);
    list.Add(quad, atlas, Affine2::Identity(), Engine::Colour::White(), std::nullopt);
    ASSERT_EQ(list.Size(), 2u);
    const UiDrawCall& first = *list.begin();
    ASSERT_EQ(first.Mesh.Vertices.size(), 8u);
    // Vertex 0 is the quad's lower-left corner: -5 + 100 = 95 and -5 + 50 = 45.
    EXPECT_EQ(first.Mesh.Vertices[0].Position, (Vector2{95, 45}));
    EXPECT_EQ(first.Mesh.Vertices[0].Colour, (Engine::Colour{1, 0.5f, 1, 0.5f}));
    // A quad takes 4 vertices and 6 indices, so index 6 is the second quad's first and has to be
    // shifted from 0 to 4.
    EXPECT_EQ(first.Mesh.Indices[6], 4u) << "the second quad's indices follow its own vertices";
    EXPECT_EQ((list.begin() + 1)->MainTexture, atlas);
}

TEST(UiDrawListTest, ClipsToTheViewAndKeepsTextureCoordinatesInStep) {
    UiMesh quad;
    // Texture coordinates run 0 to 1 over 100 units, so each must equal its position / 100
    // wherever the clip cuts an edge.
    quad.Quad({0, 0, 100, 100}, {0, 0, 1, 1}, Engine::Colour::White());
    struct Case {
        Rect clip;
        float area;
    };
    // The fourth clip shares only 90 to 100 on both axes, 10 * 10 = 100. The last two miss the
    // quad or have no width, and must leave nothing.
    const Case cases[] = {
        {.clip = {0, 0, 100, 100}, .area = 10000}, {.clip = {-50, -50, 500, 500}, .area = 10000},
        {.clip = {25, 0, 50, 100}, .area = 5000},  {.clip = {90, 90, 50, 50}, .area = 100},
        {.clip = {200, 0, 50, 50}, .area = 0},     {.clip = {10, 10, 0, 50}, .area = 0},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        list.Add(quad, nullptr, Affine2::Identity(), Engine::Colour::White(), c.clip);
        // A quad that is cut away entirely adds no call, so the first call may be read only when
        // there is one.
        const float area = list.Size() ? Area(list.begin()->Mesh) : 0;
        EXPECT_NEAR(area, c.area, 0.01f)
            << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x" << c.clip.height;
        if (!list.Size()) continue;
        for (const UiVertex& v : list.begin()->Mesh.Vertices) {
            // Cut vertices lie right on the clip's border, such as x = 75 for the third clip, so
            // Contains has to count the far edges as inside.
            EXPECT_TRUE(c.clip.Contains(v.Position));
            EXPECT_NEAR(v.Uv.x, v.Position.x / 100, 1e-5f);
            EXPECT_NEAR(v.Uv.y, v.Position.y / 100, 1e-5f);
        }
    }
}

TEST(UiDrawListTest, AGraphicJoinsAnEarlierCallOfItsTextureOnlyPastWhatItDoesNotOverlap) {
    UiDrawList list, other;
    const auto* a = reinterpret_cast<const Texture*>(&list);  // any distinct addresses serve as textures
    const auto* b = reinterpret_cast<const Texture*>(&other);
    // Quads of 10 × 10 at x = 0, 20, 40, ... in drawing order, each with its texture; one call per letter.
    struct Case {
        const char* name;
        std::vector<std::pair<const Texture*, float>> quads;  // texture, left edge
        const char* calls;                                    // the calls' textures in order
    };
    // In the second case the last quad spans 25 to 35 and overlaps b's 20 to 30. Moving it back
    // into the first call would draw it under b, so it needs a third call. In the third case it
    // spans 5 to 15, clear of b, and may move.
    const Case cases[] = {
        {"apart: the third joins the first", {{a, 0}, {b, 20}, {a, 40}}, "ab"},
        {"over the middle one: it stays on top", {{a, 0}, {b, 20}, {a, 25}}, "aba"},
        {"over the first only: joins it after it", {{a, 0}, {b, 20}, {a, 5}}, "ab"},
        {"white joins white past other textures", {{nullptr, 0}, {a, 20}, {b, 40}, {nullptr, 60}}, "wab"},
        {"edges that touch do not overlap", {{a, 0}, {b, 10}, {a, 20}}, "ab"},
    };
    for (const Case& c : cases) {
        // The list is shared by the cases because its address is texture a, so it is emptied
        // before each.
        list.Clear();
        for (const auto& [texture, left] : c.quads) {
            UiMesh quad;
            quad.Quad({left, 0, 10, 10}, {0, 0, 1, 1}, Engine::Colour::White());
            list.Add(quad, texture, Affine2::Identity(), Engine::Colour::White(), std::nullopt);
        }
        std::string calls;
        for (const UiDrawCall& call : list)
            calls += call.MainTexture == a ? 'a' : call.MainTexture == b ? 'b' : 'w';
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    // A quad lands after the quads of its call that were drawn before it (the last case's a at 20).
    ASSERT_EQ(list.Size(), 2u);
    // Vertex 4 opens the second quad of the first call. The check reads what the loop's last case
    // left in the list, so a case added after that one changes it.
    EXPECT_EQ(list.begin()->Mesh.Vertices[4].Position, (Vector2{20, 0}));
}

TEST(UiDrawListTest, UntexturedGraphicsShareTheDrawsOfTheTextureThatHoldsWhite) {
    UiDrawList list, other;
    const auto* atlas = reinterpret_cast<const Texture*>(&list);
    const auto* sprite = reinterpret_cast<const Texture*>(&other);
    // Names the texture that holds a white spot and the coordinate of that spot. Graphics without
    // a texture then use this texture, with all their corners set to that one point, so their
    // colour stays flat.
    list.SetWhite(atlas, {0.25f, 0.5f});
    UiMesh quad;
    quad.Quad({0, 0, 10, 10}, {0, 0, 1, 1}, Engine::Colour::White());
    list.Add(quad, atlas, Affine2::Identity(), Engine::Colour::White(), std::nullopt);
    list.Add(quad, sprite, Affine2::Translation({20, 0}), Engine::Colour::White(), std::nullopt);
    // Spans 40 to 50, clear of the sprite at 20 to 30, so it can join the atlas call drawn before
    // the sprite.
    list.Add(quad, nullptr, Affine2::Translation({40, 0}), Engine::Colour::White(), std::nullopt);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.begin()->MainTexture, atlas);
    ASSERT_EQ(list.begin()->Mesh.Vertices.size(), 8u);
    for (size_t k = 4; k < 8; ++k) EXPECT_EQ(list.begin()->Mesh.Vertices[k].Uv, (Vector2{0.25f, 0.5f})) << k;
    EXPECT_EQ(list.begin()->Mesh.Vertices[1].Uv, (Vector2{1, 0}))
        << "the atlas's own quad keeps its coordinates";
}

TEST(UiDrawListTest, AGraphicCutAwayByItsViewIsNotDrawnAndBlocksNothing) {
    UiDrawList list, other;
    const auto* a = reinterpret_cast<const Texture*>(&list);  // any distinct addresses serve as textures
    const auto* b = reinterpret_cast<const Texture*>(&other);
    UiMesh quad;
    quad.Quad({0, 0, 10, 10}, {0, 0, 1, 1}, Engine::Colour::White());
    list.Add(quad, a, Affine2::Identity(), Engine::Colour::White(), std::nullopt);
    // Scrolled out of its view: it would cover the next quad, but is not there at all.
    list.Add(quad, b, Affine2::Translation({20, 0}), Engine::Colour::White(), Rect{0, 0, 15, 10});
    list.Add(quad, a, Affine2::Translation({20, 0}), Engine::Colour::White(), std::nullopt);
    // Both quads of a share the one call, 4 + 4 vertices. Had the hidden quad still counted as
    // cover, the last one would have needed a call of its own.
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.begin()->Mesh.Vertices.size(), 8u);
}

}  // namespace
}  // namespace Ombrel::Engine
