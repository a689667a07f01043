/*
 * Checks a boss backdrop: a still picture, a band of looping video over its top part, and a
 * coloured wash above both. Most tests hand the backdrop a scene, advance the world in fixed
 * steps, then read what the renderers, materials and fake decoders ended up with. SetScene builds
 * the band and the two decoders, and the band appears only once frames have run and the first
 * decoder has a picture. The washes run on world time alone and need no scene. Cover is a separate
 * path that places and scales everything from the camera's view.
 */
#include "game/hud/boss_backdrop.h"

#include <gtest/gtest.h>

#include "engine/math/animation_math.h"
#include "engine/render/camera.h"
#include "engine/runtime/shared.h"
#include "game/board/camera_shake.h"
#include "tests/game/hud/backdrop_fixture.h"

namespace Ombrel::Game {
namespace {

using Testing::BackdropTest;
using Testing::MakeClip;
using Testing::MakeStill;

// Every call makes a new still, so two looks never share one, while the loop is moved in from the
// caller. Tests that compare the shown sprite must therefore compare it with the still of the very
// look they passed.
BossLook Look(Engine::Shared<Engine::VideoClip> loop) {
    BossLook look;
    look.Still = MakeStill();
    look.Loop = std::move(loop);
    return look;
}

// The band over a 288 × 512 still (2.88 × 5.12 units) for clips of several shapes.
TEST_F(BackdropTest, TheBandCoversTheStillsTopShareAndFadesOnlyWhenItEndsAbove) {
    // Band is the share of the still's height that the clip covers once it is scaled to the
    // still's width. A square clip becomes 2.88 units high, and 2.88 / 5.12 = 0.5625. The 100 ×
    // 400 clip would become 11.52 units high, so its share is capped at 1. Fade is the share of
    // the band, not of the still, that runs out to transparent at the bottom.
    struct Case {
        const char* Name;
        int Width, Height;
        float Band, Fade;
    };
    const Case cases[] = {
        {.Name = "square clip", .Width = 256, .Height = 256, .Band = 0.5625f, .Fade = 0.12f},
        {.Name = "clip of the still's shape", .Width = 288, .Height = 512, .Band = 1, .Fade = 0},
        {.Name = "clip taller than the still", .Width = 100, .Height = 400, .Band = 1, .Fade = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clip takes the case's name, so each round brings a different loop. A clip with the
        // name of the one already playing would count as the same loop.
        const BossLook look = Look(MakeClip(c.Name, 4, c.Width, c.Height));
        backdrop->SetScene(&look);
        EXPECT_NEAR(backdrop->LoopBand(), c.Band, 1e-4);
        ASSERT_NE(backdrop->Surface(), nullptr);
        const auto& mesh = *backdrop->Surface()->GetComponent<Engine::MeshFilter>()->Mesh();
        // This must stop the test on failure, because the loop below indexes six vertices, UVs and
        // colours.
        ASSERT_EQ(mesh.Vertices().size(), 6u);
        // For the square clip the band runs from 2.56 down to 2.56 - 2.88 = -0.32, and the fade
        // begins at 2.56 - 2.88 × 0.88 = 0.0256. With a Fade of 0 the middle and bottom rows fall
        // on the same height, so the lower strip still exists but has no area.
        const float top = 2.56f, bottom = top - 5.12f * c.Band, faded = top - 5.12f * c.Band * (1 - c.Fade);
        const float ys[] = {top, top, faded, faded, bottom, bottom};
        // The texture's v runs from 1 at the top to 0 at the bottom, so the row where the fade
        // starts sits at v = Fade. That keeps the picture unstretched across both strips.
        const float vs[] = {1, 1, c.Fade, c.Fade, 0, 0};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Vertices come in rows of two, left then right, so even indices lie on the left edge
            // at half the still's width, 2.88 / 2 = 1.44.
            EXPECT_NEAR(mesh.Vertices()[i].x, i % 2 == 0 ? -1.44f : 1.44f, 1e-4);
            EXPECT_NEAR(mesh.Vertices()[i].y, ys[i], 1e-4);
            EXPECT_NEAR(mesh.UVs()[i].y, vs[i], 1e-4);
            // Only the lowest edge is transparent.
            EXPECT_EQ(mesh.PackedColours()[i] >> 24, i < 4 ? 255u : 0u);
        }
        // Four triangles make two quads: rows 0-1 to 2-3 for the opaque part and rows 2-3 to 4-5
        // for the fade. The order of the indices is part of the check, so a changed winding fails
        // here too.
        EXPECT_EQ(std::vector<std::uint32_t>(mesh.Triangles().begin(), mesh.Triangles().end()),
                  (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
        // Both band renderers share the one mesh and start switched off.
        EXPECT_EQ(backdrop->Blend()->GetComponent<Engine::MeshFilter>()->Mesh().get(), &mesh);
        EXPECT_FALSE(backdrop->Blend()->Enabled());
    }
}

TEST_F(BackdropTest, TheChildrenDrawStillBandBlendAndWashInThatOrderBehindTheBoard) {
    const BossLook look = Look(MakeClip("loop", 4));
    backdrop->SetScene(&look);
    Engine::GameObject& owner = backdrop->Owner();
    ASSERT_NE(owner.Find("Frame"), nullptr);
    ASSERT_NE(owner.Find("Wash"), nullptr);
    EXPECT_EQ(owner.Find("Frame/Loop"), &backdrop->Surface()->Owner());
    EXPECT_EQ(owner.Find("Frame/Blend"), &backdrop->Blend()->Owner());
    // Lower sorting orders draw first, so the still lies at the back, then the loop, the blend
    // over it and the wash on top. All four are negative, which leaves 0 and up to whatever stands
    // in front.
    EXPECT_EQ(backdrop->Frame()->SortingOrder(), -400);
    EXPECT_EQ(backdrop->Surface()->SortingOrder(), -395);
    EXPECT_EQ(backdrop->Blend()->SortingOrder(), -394);
    EXPECT_EQ(owner.Find("Wash")->GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -390);
    EXPECT_EQ(backdrop->Frame()->Sprite(), look.Still);
    EXPECT_EQ(backdrop->Surface()->SharedMaterial()->Name, "Boss Loop");
    EXPECT_EQ(backdrop->Blend()->SharedMaterial()->Name, "Boss Blend");
    EXPECT_EQ(owner.Find("Wash")->GetComponent<Engine::SpriteRenderer>()->Sprite()->Name(), "BackdropWash");
}

// The Frame child exists before the component is added, as it would in a scene laid out
// beforehand. The backdrop has to find it by name and give it a renderer rather than create a
// second one. Two children in the end means Frame was reused and only Wash was added; with a null
// loop there is no band to add beneath the frame.
TEST_F(BackdropTest, ExistingChildrenAreReusedAndGetTheirRenderers) {
    Engine::World other;
    Engine::GameObject& root = other.CreateObject("Backdrop");
    Engine::GameObject& frame = root.CreateChild("Frame");
    auto& backdropThere = root.AddComponent<Testing::TestBackdrop>();
    backdropThere.SetScene(MakeStill(), nullptr);
    EXPECT_EQ(&backdropThere.Frame()->Owner(), &frame);
    EXPECT_EQ(root.Children().size(), 2u);
    EXPECT_NE(root.Find("Wash")->GetComponent<Engine::SpriteRenderer>(), nullptr);
}

// A wash follows half a sine wave over its length, so it reaches its peak at half time and returns
// to zero at the end. The cases run one after another on the same backdrop, which also shows that
// a finished wash leaves nothing behind for the next.
TEST_F(BackdropTest, EachWashPeaksHalfWayAndSwitchesTheWashOffWhenDone) {
    struct Case {
        const char* Name;
        std::function<void(BossBackdrop&)> Start;
        Engine::Colour Colour;
        float Peak, Seconds;
    };
    const Case cases[] = {
        {.Name = "tell",
         .Start = [](BossBackdrop& b) { b.Telegraph(false); },
         .Colour = {1, 0.82f, 0.55f},
         .Peak = 0.16f,
         .Seconds = 0.9f},
        {.Name = "arcane tell",
         .Start = [](BossBackdrop& b) { b.Telegraph(true); },
         .Colour = {0.72f, 0.55f, 1},
         .Peak = 0.16f,
         .Seconds = 0.9f},
        {.Name = "release",
         .Start = [](BossBackdrop& b) { b.Release(); },
         .Colour = {1, 1, 1},
         .Peak = 0.3f,
         .Seconds = 0.35f},
        {.Name = "hit",
         .Start = [](BossBackdrop& b) { b.Hit(); },
         .Colour = {1, 0.9f, 0.9f},
         .Peak = 0.12f,
         .Seconds = 0.22f},
    };
    const auto* wash = backdrop->Owner().Find("Wash")->GetComponent<Engine::SpriteRenderer>();
    world.GetTime().SetCaptureStep(0.005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start(*backdrop);
        // Rounding matters because the lengths are floats: 0.22f is slightly below 0.22, so 0.22 /
        // 2 / 0.005 comes out just under 22 and a plain cast would give 21 steps. The other
        // lengths give 90 and 35 steps.
        const int half = static_cast<int>(std::lround(c.Seconds / 2 / 0.005));
        for (int i = 0; i < half; ++i) world.Step(0.005);
        EXPECT_NEAR(backdrop->WashAlpha(), c.Peak, 1e-4);
        EXPECT_TRUE(wash->Enabled());
        EXPECT_NEAR(wash->Colour().r, c.Colour.r, 1e-6);
        EXPECT_NEAR(wash->Colour().g, c.Colour.g, 1e-6);
        EXPECT_NEAR(wash->Colour().b, c.Colour.b, 1e-6);
        // The second half takes as many steps again, and the extra one carries the age safely past
        // the end even when the added steps fall a rounding error short.
        for (int i = 0; i < half + 1; ++i) world.Step(0.005);
        EXPECT_EQ(backdrop->WashAlpha(), 0);
        EXPECT_FALSE(wash->Enabled());
    }
    // Both tells count, plain and arcane; the release and the hit do not.
    EXPECT_EQ(backdrop->Telegraphs(), 2);
}

TEST_F(BackdropTest, ASecondWashRestartsFromZeroInItsOwnColour) {
    world.GetTime().SetCaptureStep(0.01);
    backdrop->Telegraph(false);
    // After 0.4 s of 0.9 s the tell stands at 0.16 × sin(π × 0.4 / 0.9), about 0.158, close to its
    // peak. The hit that follows thus interrupts a wash that is clearly visible.
    for (int i = 0; i < 40; ++i) world.Step(0.01);
    EXPECT_GT(backdrop->WashAlpha(), 0.15f);
    backdrop->Hit();
    world.Step(0.01);
    const auto* wash = backdrop->Owner().Find("Wash")->GetComponent<Engine::SpriteRenderer>();
    // One step into the hit the alpha is about 0.017. A wash that kept the tell's age or blended
    // with its alpha would be far brighter here.
    EXPECT_NEAR(backdrop->WashAlpha(), 0.12f * std::sin(Engine::Pi * 0.01f / 0.22f), 1e-4);
    EXPECT_NEAR(wash->Colour().g, 0.9f, 1e-6);
    // A wash shorter than 0.05 s lasts 0.05 s, so it is seen at all.
    backdrop->HitSeconds = 0;
    backdrop->Hit();
    // Four steps reach 0.04 s of the 0.05 s minimum, where the alpha is 0.12 × sin(0.8π), about
    // 0.07. Two more steps reach 0.06 s, past the end.
    for (int i = 0; i < 4; ++i) world.Step(0.01);
    EXPECT_GT(backdrop->WashAlpha(), 0.05f);
    for (int i = 0; i < 2; ++i) world.Step(0.01);
    EXPECT_EQ(backdrop->WashAlpha(), 0);
}

TEST_F(BackdropTest, CoverCentresOnTheCameraAndFillsItsViewCroppingOneAxis) {
    backdrop->SetScene(MakeStill(), nullptr);
    backdrop->GetTransform().SetLocalPosition({0, 0, 4});
    // Without a camera nothing moves.
    backdrop->Cover();
    EXPECT_EQ(backdrop->GetTransform().Position(), (Engine::Vector3{0, 0, 4}));

    Engine::GameObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetLocalPosition({3, -2, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    // The orthographic size is half the view's height, so 5 gives a view 10 units high; its width
    // is the height times the aspect.
    camera.OrthographicSize = 5;
    struct Case {
        float Aspect, StillScale, WashScale;
    };
    // The view is 10 high and covered 0.3 past every edge; the still is 2.88 × 5.12 units, the wash 4 × 4.
    for (const Case c : {Case{.Aspect = 0.5f, .StillScale = 10.6f / 5.12f, .WashScale = 10.6f / 4},
                         Case{.Aspect = 2.0f, .StillScale = 20.6f / 2.88f, .WashScale = 20.6f / 4}}) {
        SCOPED_TRACE(c.Aspect);
        camera.SetAspectOverride(c.Aspect);
        // The frame is pushed off centre first, so the zero position below proves that Cover puts
        // it back. Cover takes x and y from the camera but keeps the backdrop's own depth of 4.
        backdrop->Frame()->GetTransform().SetLocalPosition({1, 1, 0});
        backdrop->Cover();
        EXPECT_EQ(backdrop->GetTransform().Position(), (Engine::Vector3{3, -2, 4}));
        EXPECT_NEAR(backdrop->Frame()->GetTransform().LocalScale().x, c.StillScale, 1e-4);
        EXPECT_NEAR(backdrop->Frame()->GetTransform().LocalScale().y, c.StillScale, 1e-4);
        EXPECT_EQ(backdrop->Frame()->GetTransform().LocalPosition(), (Engine::Vector3{0, 0, 0}));
        const auto& wash = backdrop->Owner().Find("Wash")->GetTransform();
        EXPECT_NEAR(wash.LocalScale().x, c.WashScale, 1e-4);
    }
}

TEST_F(BackdropTest, AShakenViewNeverShowsWhereTheStillEnds) {
    backdrop->SetScene(MakeStill(), nullptr);
    Engine::GameObject& eye = world.CreateObject("Camera");
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.OrthographicSize = 5;
    camera.SetAspectOverride(0.5f);
    backdrop->Cover();
    // One scale factor serves for both axes because Cover scales evenly. Here the half size is
    // about 2.98 × 5.3 against a half view of 2.5 × 5, so the vertical spare of 0.3 is the tighter
    // one: a shake amplitude above 0.3 would fail this test.
    const Engine::Vector2 half =
        backdrop->Frame()->Sprite()->Size() * backdrop->Frame()->GetTransform().LocalScale().x / 2;
    // The strongest shake moves the view by up to its amplitude along each axis, after the cover.
    const float reach = CameraShake{}.Amplitude;
    // Two opposite corners are enough: the first push tests the left and bottom edges, the second
    // the right and top. Cover is not called again after the push, so the margin alone has to
    // absorb it.
    for (const Engine::Vector2 push : {Engine::Vector2{-reach, -reach}, Engine::Vector2{reach, reach}}) {
        eye.GetTransform().SetLocalPosition({push.x, push.y, -10});
        const Engine::Rect view = camera.ViewRect();
        EXPECT_LE(-half.x, view.x) << push.x;
        EXPECT_GE(half.x, view.Max().x) << push.x;
        EXPECT_LE(-half.y, view.y) << push.x;
        EXPECT_GE(half.y, view.Max().y) << push.x;
    }
}

TEST_F(BackdropTest, TheBandShowsOnlyWhileADecoderDeliversPictures) {
    // Setup has to be in place before SetScene, since that call creates the decoders. With three
    // frames to open, the first two frames below still fall into the opening and the next two pass
    // it.
    backdrop->Setup = [](Testing::FakeDecoder& d) { d.OpenFrames = 3; };
    const BossLook look = Look(MakeClip("loop", 4));
    backdrop->SetScene(&look);
    ASSERT_EQ(backdrop->Made, 2);
    EXPECT_TRUE(backdrop->Frame()->Enabled());
    // Opening: the still alone.
    Frames(2);
    EXPECT_FALSE(backdrop->Moving());
    EXPECT_FALSE(backdrop->Surface()->Enabled());
    Frames(2);
    EXPECT_TRUE(backdrop->Moving());
    EXPECT_TRUE(backdrop->Surface()->Enabled());
    EXPECT_TRUE(backdrop->Fake(0)->IsLooping());
    EXPECT_EQ(backdrop->Fake(0)->Target->Name(), "Boss A");
    EXPECT_EQ(backdrop->Fake(1)->Target->Name(), "Boss B");
    EXPECT_EQ(backdrop->Surface()->SharedMaterial()->MainTexture(), backdrop->Fake(0)->Target->Texture());
    // Paused pictures still count as moving; a stopped one does not.
    backdrop->Fake(0)->Pause();
    Frames(1);
    EXPECT_TRUE(backdrop->Surface()->Enabled());
    backdrop->Fake(0)->Stop();
    Frames(1);
    EXPECT_FALSE(backdrop->Moving());
    EXPECT_FALSE(backdrop->Surface()->Enabled());
    EXPECT_TRUE(backdrop->Frame()->Enabled());
}

TEST_F(BackdropTest, SettingTheSceneWhoseLoopPlaysKeepsItRunningWithoutACut) {
    const BossLook look = Look(MakeClip("loop", 4));
    backdrop->SetScene(&look);
    Frames(30);
    const auto frame = backdrop->Fake(0)->Frame();
    // A frame of 0 would make the later comparison pass even for a loop that had restarted, so the
    // test stops unless the loop has really advanced.
    ASSERT_GT(frame, 0);
    // The copy keeps the same still and only its loop record is replaced, so what decides is the
    // clip's name and not the identity of the record.
    BossLook same = look;
    same.Loop = MakeClip("loop", 4);  // another record of the same file
    backdrop->SetScene(&same);
    Frames(1);
    EXPECT_EQ(backdrop->Fake(0)->Plays, 1);
    EXPECT_GE(backdrop->Fake(0)->Frame(), frame);
    // Another loop takes over on the decoder shown.
    const BossLook next = Look(MakeClip("next loop", 4));
    backdrop->SetScene(&next);
    EXPECT_EQ(backdrop->Fake(0)->Clip(), next.Loop);
    EXPECT_EQ(backdrop->Fake(0)->Plays, 2);
    Frames(2);
    EXPECT_EQ(backdrop->Fake(0)->Frame(), 0);
}

TEST_F(BackdropTest, WithoutMotionALoopOrADecoderTheStillAndWashesShowAlone) {
    struct Case {
        const char* Name;
        bool Motion, Headless;
        bool HasLoop;
        bool Band;
    };
    const Case cases[] = {
        {.Name = "motion off", .Motion = false, .Headless = false, .HasLoop = true, .Band = false},
        {.Name = "no loop", .Motion = true, .Headless = false, .HasLoop = false, .Band = false},
        {.Name = "headless", .Motion = true, .Headless = true, .HasLoop = true, .Band = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a world of its own because headless is fixed when the world is built.
        // Motion is set before SetScene, as the scene call is where decoders would be made.
        Testing::OwnWorld other(c.Headless);
        auto& b = other.backdrop;
        b.Motion = c.Motion;
        b.SetScene(MakeStill(), c.HasLoop ? MakeClip("loop", 4) : nullptr);
        b.Hit();
        for (int i = 0; i < 10; ++i) other.Step();
        EXPECT_EQ(b.Made, 0);
        // Headless still builds the band's renderer and mesh, since only the decoders are left
        // out. Code that tests Surface for null therefore learns nothing about whether pictures
        // will come.
        EXPECT_EQ(b.Surface() != nullptr, c.Band);
        EXPECT_FALSE(b.Moving());
        EXPECT_TRUE(b.Frame()->Enabled());
        EXPECT_GT(b.WashAlpha(), 0);
    }
}

TEST_F(BackdropTest, WithoutAStillTheFrameIsOffAndNoBandIsBuilt) {
    // The band is measured against the still, so a loop without one has nothing to lie on and
    // Surface stays null.
    backdrop->SetScene(nullptr, MakeClip("loop", 4));
    Frames(5);
    EXPECT_FALSE(backdrop->Frame()->Enabled());
    EXPECT_EQ(backdrop->Surface(), nullptr);
    // A null look changes nothing.
    const BossLook look = Look(MakeClip("loop", 4));
    backdrop->SetScene(&look);
    backdrop->SetScene(static_cast<const BossLook*>(nullptr));
    EXPECT_EQ(backdrop->Frame()->Sprite(), look.Still);
}

TEST_F(BackdropTest, AClipThatWillNotPlayIsLoggedAndTheStillCarriesTheScene) {
    backdrop->Setup = [](Testing::FakeDecoder& d) { d.Broken = {"bad loop"}; };
    const BossLook look = Look(MakeClip("bad loop", 4));
    backdrop->SetScene(&look);
    Frames(3);
    EXPECT_FALSE(backdrop->Moving());
    EXPECT_FALSE(backdrop->Surface()->Enabled());
    EXPECT_TRUE(backdrop->Frame()->Enabled());
    // An empty list must stop the test before its first entry is read. The expected message
    // carries the decoder's own error in brackets, followed by what the player sees instead.
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings()[0],
              "[Ombrel] The boss clip will not play (cannot open bad loop); the still carries the scene.");
}

TEST_F(BackdropTest, SwitchingOffReleasesTheTargetsAndSwitchingOnBuildsAgain) {
    const BossLook look = Look(MakeClip("loop", 4));
    backdrop->SetScene(&look);
    Frames(3);
    ASSERT_TRUE(backdrop->Surface()->Enabled());
    // Switching off has to undo three ties to each decoder: its target, its error handler and its
    // current picture, where -1 stands for none. The material must let go of its texture as well,
    // or it would go on pointing at a released target.
    backdrop->SetEnabled(false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(backdrop->Fake(i)->Target, nullptr);
        EXPECT_FALSE(backdrop->Fake(i)->HasErrorHandler());
        EXPECT_EQ(backdrop->Fake(i)->Frame(), -1);
    }
    EXPECT_EQ(backdrop->Surface()->SharedMaterial()->MainTexture(), nullptr);
    EXPECT_FALSE(backdrop->Surface()->Enabled());
    EXPECT_FALSE(backdrop->Moving());

    backdrop->SetEnabled(true);
    EXPECT_EQ(backdrop->Made, 2);  // the decoders stay
    // The targets are new after switching on, so the material has to be bound again; the last
    // check of this test dereferences the target, hence the stop on null.
    ASSERT_NE(backdrop->Fake(0)->Target, nullptr);
    EXPECT_TRUE(backdrop->Fake(0)->HasErrorHandler());
    Frames(3);
    EXPECT_TRUE(backdrop->Moving());
    EXPECT_EQ(backdrop->Surface()->SharedMaterial()->MainTexture(), backdrop->Fake(0)->Target->Texture());
}

TEST_F(BackdropTest, TargetsFollowTheClipsSizeCappedAtAPortraitScreen) {
    struct Case {
        int Width, Height, TargetWidth, TargetHeight;
    };
    // Each axis is capped on its own, at 1080 wide and 1920 high, without keeping the clip's
    // shape: 4000 × 1000 becomes 1080 × 1000, and 720 × 3000 becomes 720 × 1920. Smaller clips
    // keep their size.
    for (const Case c : {Case{.Width = 256, .Height = 256, .TargetWidth = 256, .TargetHeight = 256},
                         Case{.Width = 4000, .Height = 1000, .TargetWidth = 1080, .TargetHeight = 1000},
                         Case{.Width = 720, .Height = 3000, .TargetWidth = 720, .TargetHeight = 1920}}) {
        SCOPED_TRACE(c.Width);
        const BossLook look = Look(MakeClip("loop " + std::to_string(c.Width), 4, c.Width, c.Height));
        backdrop->SetScene(&look);
        // Both decoders get a target of the new size, including the one that is not shown.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(backdrop->Fake(i)->Target->Width(), c.TargetWidth);
            EXPECT_EQ(backdrop->Fake(i)->Target->Height(), c.TargetHeight);
        }
        // The picture shown draws from the new target, never a released one.
        EXPECT_EQ(backdrop->Surface()->SharedMaterial()->MainTexture(), backdrop->Fake(0)->Target->Texture());
    }
}

}  // namespace
}  // namespace Ombrel::Game
