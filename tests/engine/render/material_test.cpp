/*
 * Builds shaders, materials and meshes and draws them in small frames to check how they combine. A
 * shader's default can be replaced on a shared material, which reaches its users, or in a property
 * block, which touches one renderer. Draw calls are counted as well as pixels compared, because
 * differing overrides split a batch. The drawing tests get their GL context from SharedGl() or
 * from the TestFrame they build.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

std::shared_ptr<Shader> GameShader(const std::string& name, const std::string& file) {
    return Shader::Load(name, std::filesystem::path(OMBREL_ASSET_DIR) / "shaders" / file);
}

TEST(ShaderTest, DefaultIsFoundByNameAndGameShadersExposeTheirProperties) {
    SharedGl();
    auto standard = Shader::Find("Sprites/Default");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(Shader::Find("Sprites/Default"), standard);  // made once
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_TRUE(standard->HasProperty("_MainTex"));
    EXPECT_TRUE(standard->HasProperty("_Color"));

    auto face = GameShader("Ombrel/StoneFace", "stone_face.glsl");
    // Properties are looked up by the id that PropertyToId gives for a name. A float keeps its
    // default in the first component, and the 1 here is why stones without an override stay fully
    // red in the tests below.
    const ShaderProperty* saturation = face->Property(Shader::PropertyToId("_Saturation"));
    ASSERT_NE(saturation, nullptr);
    EXPECT_EQ(saturation->Type, PropertyType::Float);
    EXPECT_EQ(saturation->Default[0], 1.0f);

    auto ring = GameShader("Ombrel/ThreatRing", "threat_ring.glsl");
    struct Case {
        const char* name;
        PropertyType type;
    };
    for (const Case& c : {Case{.name = "_FullTex", .type = PropertyType::Texture},
                          Case{.name = "_Progress", .type = PropertyType::Float},
                          Case{.name = "_Glow", .type = PropertyType::Float},
                          Case{.name = "_Soft", .type = PropertyType::Float}}) {
        const ShaderProperty* property = ring->Property(Shader::PropertyToId(c.name));
        ASSERT_NE(property, nullptr) << c.name;
        EXPECT_EQ(property->Type, c.type) << c.name;
    }
    // Registering files the shader under the name it was loaded with, and Find must then return
    // this same object, not a second copy.
    Shader::Register(ring);
    EXPECT_EQ(Shader::Find("Ombrel/ThreatRing"), ring);
}

TEST(ShaderTest, BadSourcesReportWhatIsWrong) {
    SharedGl();
    struct Case {
        const char* name;
        const char* source;
        const char* expected;
    };
    // Each source breaks one rule, and the expected text ties the error to that rule: "_X 1 2"
    // gives two default values, which #property refuses, and a vec2 uniform is reported by its own
    // name.
    const Case cases[] = {
        {.name = "no fragment", .source = "#stage vertex\nvoid main() {}\n", .expected = "no fragment stage"},
        {.name = "unknown stage", .source = "#stage geometry\n", .expected = "unknown stage"},
        {.name = "syntax",
         .source = "#stage fragment\nout vec4 o;\nvoid main() { o = vec4(1) }\n",
         .expected = "fragment stage failed"},
        {.name = "bad default",
         .source = "#property _X 1 2\n#stage fragment\nout vec4 o;\nvoid main() { o = vec4(1); }\n",
         .expected = "#property"},
        {.name = "unsupported uniform",
         .source = "#stage fragment\nuniform vec2 _Offset;\nout vec4 o;\nvoid main() { o = vec4(_Offset, 0, "
                   "1); }\n",
         .expected = "_Offset"},
    };
    for (const Case& c : cases) {
        try {
            Shader::Compile(c.name, c.source);
            ADD_FAILURE() << c.name << " compiled";
        } catch (const ShaderError& error) {
            // Only ShaderError is caught, so an exception of another type escapes the loop and
            // fails the test.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    // An unreadable path throws, unlike Find, which answers an unknown name with null.
    EXPECT_THROW(Shader::Load("missing", "/no/such/shader.glsl"), std::runtime_error);
}

TEST(PropertySetTest, KeepsOneValuePerNameAndComparesByContent) {
    PropertySet a, b;
    a.SetFloat("_Glow", 0.5f);
    a.SetColour("_Color", {1, 0, 0, 1});
    b.SetColour("_Color", {1, 0, 0, 1});
    b.SetFloat("_Glow", 0.25f);
    EXPECT_FALSE(a == b);
    // This must replace the 0.25 under the same name. A second entry beside it would leave the two
    // sets unequal.
    b.SetFloat("_Glow", 0.5f);  // set in another order, same content
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetFloat("_Glow"), 0.5f);
    EXPECT_FALSE(a.GetFloat("_Color").has_value());  // a colour is not a float
    EXPECT_FALSE(a.GetFloat("_Missing").has_value());
    a.Clear();
    EXPECT_TRUE(a.Empty());
}

// Four stones of one saturated red sharing the face material.
struct FaceScene {
    // 64 × 16 pixels at 8 per unit show 8 × 2 units, so unit stones at x -3, -1, 1 and 3 all fit
    // with a one-unit gap between them. Members are initialised in the order they are declared, so
    // the frame's context is open before the next member loads its shader.
    TestFrame frame{64, 16, 8};
    std::shared_ptr<Material> face =
        std::make_shared<Material>(GameShader("Ombrel/StoneFace", "stone_face.glsl"), "Stone Face");
    std::vector<SpriteRenderer*> stones;
    FaceScene() {
        for (int i = 0; i < 4; ++i) {
            stones.push_back(&frame.Sprite(WhiteSquare(), {-3.0f + 2 * i, 0}, {1, 0, 0, 1}));
            stones.back()->SetSharedMaterial(face);
        }
    }
    Rgba8 StoneColour(const Image& image, int i) const { return frame.At(image, {-3.0f + 2 * i, 0}); }
};

TEST(MaterialTest, PropertyBlockChangesOnlyTheRendererItIsSetOn) {
    FaceScene scene;
    MaterialPropertyBlock block;
    // Fills the caller's block with the renderer's overrides. A renderer that has none yields an
    // empty block.
    scene.stones[1]->GetPropertyBlock(block);
    EXPECT_TRUE(block.Empty());
    block.SetFloat("_Saturation", 0);
    scene.stones[1]->SetPropertyBlock(block);
    block.SetFloat("_Saturation", 0.5f);  // the renderer keeps its own copy
    Image image = scene.frame.Draw();
    // 76 is 0.299 × 255 rounded, 0.299 being the usual luma weight of red.
    const Rgba8 grey{76, 76, 76, 255};  // red's luminance
    EXPECT_TRUE(Near(scene.StoneColour(image, 0), Red)) << Describe(scene.StoneColour(image, 0));
    EXPECT_TRUE(Near(scene.StoneColour(image, 1), grey)) << Describe(scene.StoneColour(image, 1));
    EXPECT_TRUE(Near(scene.StoneColour(image, 2), Red));
    EXPECT_TRUE(Near(scene.StoneColour(image, 3), Red));

    // The shared material's own value reaches every stone without an override.
    scene.face->SetFloat("_Saturation", 0);
    image = scene.frame.Draw();
    EXPECT_TRUE(Near(scene.StoneColour(image, 0), grey));
    EXPECT_TRUE(Near(scene.StoneColour(image, 3), grey));
    EXPECT_EQ(scene.face->GetFloat("_Saturation"), 0.0f);
}

TEST(MaterialTest, EqualOverridesBatchAndDifferentOnesSplit) {
    FaceScene scene;
    scene.frame.Draw();
    EXPECT_EQ(scene.frame.DrawCalls(), 1);

    MaterialPropertyBlock hollow;
    hollow.SetFloat("_Saturation", 0.4f);
    scene.stones[1]->SetPropertyBlock(hollow);
    scene.stones[2]->SetPropertyBlock(hollow);
    scene.frame.Draw();
    // Drawn strictly in creation order this would take three runs: stone 0, stones 1 and 2, then
    // stone 3. Two calls mean that 0 and 3 were merged although the hollow stones were created
    // between them.
    EXPECT_EQ(scene.frame.DrawCalls(), 2);  // plain stones together, hollow stones together

    MaterialPropertyBlock other;
    other.SetFloat("_Saturation", 0.8f);
    scene.stones[2]->SetPropertyBlock(other);
    scene.frame.Draw();
    // Three distinct settings now exist: none on stones 0 and 3, 0.4 on stone 1 and 0.8 on stone
    // 2.
    EXPECT_EQ(scene.frame.DrawCalls(), 3);
}

TEST(MaterialTest, MaterialColourTintsAndDefaultMaterialIsShared) {
    TestFrame frame(16, 16, 8);
    auto& plain = frame.Sprite(WhiteSquare(), {0, 0}, {1, 1, 1, 1});
    // A renderer that was given no material reports the batcher's default one, the same object and
    // not an equal copy.
    EXPECT_EQ(plain.SharedMaterial(), Batcher::DefaultMaterial());
    auto tinted = std::make_shared<Material>(Shader::Find("Sprites/Default"), "Tinted");
    EXPECT_EQ(tinted->Colour(), Colour::White());
    // The sprite and its texture are both white, so the green read back can only come from the
    // material.
    tinted->SetColour({0, 1, 0, 1});
    plain.SetSharedMaterial(tinted);
    const Image image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {0, 0}), Green));
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST(MaterialTest, ThreatRingFillsClockwiseFromTheTop) {
    SharedGl();
    auto ring =
        std::make_shared<Material>(GameShader("Ombrel/ThreatRing", "threat_ring.glsl"), "Threat Ring Test");
    // Empty ring: blue texture; full ring: red texture (whole squares keep the test about the sweep).
    ring->SetTexture("_FullTex", Texture::FromImage(Image::Filled(4, 4, Red)));
    // 4 units at 8 pixels each fill the 32-pixel frame, so every probe below lands on the sprite
    // and none on the background.
    auto empty = Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, Blue)), 1);  // 4 units wide
    TestFrame frame(32, 32, 8);
    auto& renderer = frame.Sprite(empty, {0, 0}, {1, 1, 1, 1});
    renderer.SetSharedMaterial(ring);
    MaterialPropertyBlock block;
    block.SetFloat("_Progress", 0.25f);
    block.SetFloat("_Soft", 0.01f);
    renderer.SetPropertyBlock(block);
    const Image image = frame.Draw();
    // A progress of 0.25 ends the sweep 90 degrees clockwise from the top. The probes lie at about
    // 14, 76, 104 and 346 degrees, so the first two fall inside it and the last two outside. Each
    // is 14 degrees from an edge, far enough to read a pure colour with the small _Soft.
    ExpectPixels(frame, image,
                 {
                     {{0.3f, 1.2f}, Red},    // just clockwise of the top
                     {{1.2f, 0.3f}, Red},    // just before a quarter turn
                     {{1.2f, -0.3f}, Blue},  // just past it
                     {{-0.3f, 1.2f}, Blue},  // the last stretch before the top
                 });
}

TEST(MeshRendererTest, DrawsVertexColouredMeshesInTheSpriteSortingSpace) {
    TestFrame frame(32, 32, 8);
    auto mesh = std::make_shared<Mesh>();
    // The mesh covers 2 × 2 units and the sprite only the middle 1 × 1. So (0, 0) shows which of
    // them is on top, while (0.8, 0.8) sees the mesh alone.
    const Vector3 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    mesh->SetVertices(corners);
    const Colour colours[] = {Colour{0, 1, 0, 1}, Colour{0, 1, 0, 1}, Colour{0, 1, 0, 1}, Colour{0, 1, 0, 1}};
    mesh->SetColours(colours);
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles);

    frame.Sprite(WhiteSquare(), {0, 0}, {1, 0, 0, 1}, 4);
    GameObject& holder = frame.world.CreateObject("Band");
    // The filter holds the mesh and the renderer on the same object draws it; nothing else links
    // the two.
    holder.AddComponent<MeshFilter>().SetMesh(mesh);
    auto& band = holder.AddComponent<MeshRenderer>();
    band.SetSortingOrder(2);
    Image image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {0, 0}), Red));  // sprite at 4 over the mesh at 2
    EXPECT_TRUE(Near(frame.At(image, {0.8f, 0.8f}), Green));

    band.SetSortingOrder(5);
    image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {0, 0}), Green));

    // A mesh samples its material's main texture.
    auto material = std::make_shared<Material>(Shader::Find("Sprites/Default"), "Blue Band");
    material->SetMainTexture(Texture::FromImage(Image::Filled(2, 2, Blue)));
    band.SetSharedMaterial(material);
    const Colour white[] = {Colour::White(), Colour::White(), Colour::White(), Colour::White()};
    // White replaces the green so that the texture alone decides the colour. The mesh is shared
    // with the filter, so these edits show in the next Draw without another SetMesh.
    mesh->SetColours(white);
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetUVs(uvs);
    image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {0, 0}), Blue)) << Describe(frame.At(image, {0, 0}));
}

TEST(MeshTest, RejectsArraysThatDoNotFitItsVertices) {
    Mesh mesh;
    const Vector3 three[] = {{0, 0}, {1, 0}, {0, 1}};
    // Vertices come first, because the other arrays are checked against their count when they are
    // set.
    mesh.SetVertices(three);
    const Colour two[] = {Colour::White(), Colour::White()};
    EXPECT_THROW(mesh.SetColours(two), std::invalid_argument);
    const Vector2 uvs[] = {{0, 0}};
    EXPECT_THROW(mesh.SetUVs(uvs), std::invalid_argument);
    // With three vertices the valid indices are 0 to 2, so 3 is one past the end.
    const int outside[] = {0, 1, 3};
    EXPECT_THROW(mesh.SetTriangles(outside), std::invalid_argument);
    // Indices come in threes, and two of them make no whole triangle.
    const int partial[] = {0, 1};
    EXPECT_THROW(mesh.SetTriangles(partial), std::invalid_argument);
    const int fine[] = {0, 1, 2};
    mesh.SetTriangles(fine);
    // Shrinking the vertices does not throw; it drops the triangles, since index 2 no longer
    // exists. The bounds follow the points left, (0, 0) and (1, 0), which gives extents of 0.5 and
    // 0.
    mesh.SetVertices(std::span<const Vector3>(three, 2));  // the triangle now points past the end
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_EQ(mesh.LocalBounds().extents, (Vector2{0.5f, 0}));
}

}  // namespace
}  // namespace Ombrel::Engine
