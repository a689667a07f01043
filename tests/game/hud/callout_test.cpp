#include "game/hud/callout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/ui_frame.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr Engine::Colour Gold{1, 0.82f, 0.38f, 1};
constexpr float Step = 0.02f;

// A callout on its own rectangle under a parent rectangle, with no canvas: the logic alone.
class CalloutTest : public ::testing::Test {
  protected:
    CalloutTest() {
        world.GetTime().SetCaptureStep(Step);
        Engine::World::BuildScope scope(world);
        Parent = &world.CreateObject("Hud");
        Parent->AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
        Engine::GameObject& object = Parent->CreateChild("Callout");
        Rect = &object.AddComponent<Engine::RectTransform>();
        Rect->SetSizeDelta({800, 200});
        Rect->SetAnchoredPosition(Home);
        Label = &object.AddComponent<Engine::Label>();
        Group = &object.AddComponent<Engine::CanvasGroup>();
        Out = &object.AddComponent<Callout>();
        Out->Text = Label;
        Out->Group = Group;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Step);
    }
    Vector3 Position() const { return Rect->LocalPosition(); }
    // Frames until nothing is on screen or queued; the texts shown, one entry per frame.
    std::vector<std::string> Run(int limit = 2000) {
        std::vector<std::string> shown;
        for (int i = 0; i < limit && Out->Busy(); ++i) {
            world.Step(Step);
            shown.push_back(Out->Showing());
        }
        return shown;
    }

    static constexpr Vector2 Home{0, 300};
    Engine::World world;
    Engine::GameObject* Parent = nullptr;
    Engine::RectTransform* Rect = nullptr;
    Engine::Label* Label = nullptr;
    Engine::CanvasGroup* Group = nullptr;
    Callout* Out = nullptr;
};

TEST(CalloutEase, OvershootsAndSettlesOnOne) {
    EXPECT_FLOAT_EQ(Callout::Ease(0), 1);
    EXPECT_FLOAT_EQ(Callout::Ease(0.5f), 1.2125f);
    EXPECT_FLOAT_EQ(Callout::Ease(1), 1);
}

TEST_F(CalloutTest, WakesHiddenAndEmpty) {
    Label->Text = "left over";
    Group->Alpha = 1;
    Engine::World other;
    Engine::GameObject& object = other.CreateObject("Callout");
    object.AddComponent<Engine::RectTransform>();
    auto& label = object.AddComponent<Engine::Label>();
    label.Text = "scene text";
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    {
        Engine::World::BuildScope scope(other);
        auto& callout = object.AddComponent<Callout>();
        callout.Text = &label;
        callout.Group = &group;
    }
    EXPECT_EQ(label.Text, "");
    EXPECT_EQ(group.Alpha, 0);
}

TEST_F(CalloutTest, OneCallSlamsHoldsAndFadesRising) {
    Out->Slam("Cascade", Gold);
    Frames(1);  // taken: the age does not advance on this frame
    EXPECT_EQ(Out->Showing(), "Cascade");
    EXPECT_EQ(Label->Text, "Cascade");
    EXPECT_EQ(Label->Colour, Gold);
    EXPECT_FLOAT_EQ(Out->Scale(), 2.4f);
    EXPECT_FLOAT_EQ(Out->Alpha(), 0.4f);

    struct Moment {
        int Frames;  // after the taken frame, each 0.02 s
        float Scale, Alpha, Raised;
    };
    // 0.02 s: x = 0.125; 0.08 s: mid-slam; 0.40 s: holding; 0.90 s: 0.543 of the fade.
    const float k = (0.90f - 0.16f - 0.55f) / 0.35f;
    const std::vector<Moment> moments{
        {.Frames = 1, .Scale = 2.4f + Callout::Ease(0.125f) * (1 - 2.4f), .Alpha = 0.375f, .Raised = 0},
        {.Frames = 4, .Scale = 2.4f - 1.2125f * 1.4f, .Alpha = 1, .Raised = 0},
        {.Frames = 20, .Scale = 1, .Alpha = 1, .Raised = 0},
        {.Frames = 45, .Scale = 1, .Alpha = 1 - k * k, .Raised = k * 46},
    };
    int done = 0;
    for (const Moment& m : moments) {
        Frames(m.Frames - done);
        done = m.Frames;
        EXPECT_NEAR(Out->Scale(), m.Scale, 1e-3) << m.Frames;
        EXPECT_NEAR(Out->Alpha(), m.Alpha, 1e-3) << m.Frames;
        EXPECT_NEAR(Position().x, Home.x, 1e-3) << m.Frames;
        EXPECT_NEAR(Position().y, Home.y + m.Raised, 1e-3) << m.Frames;
    }
    Frames(52 - done);  // 1.04 s: still fading
    EXPECT_EQ(Out->Showing(), "Cascade");
    Frames(2);  // 1.08 s: past 0.16 + 0.55 + 0.35
    EXPECT_EQ(Out->Showing(), "");
    EXPECT_EQ(Label->Text, "");
    EXPECT_EQ(Out->Alpha(), 0);
    EXPECT_FALSE(Out->Busy());
    EXPECT_NEAR(Position().y, Home.y, 1e-4) << "back home";
}

TEST_F(CalloutTest, HoldIsTheCallsOwnOrTheDefault) {
    struct Case {
        float Hold;
        float Default;
        float Want;
    };
    // A default set below 0.01 s counts as 0.01 s, like every other time.
    for (const Case c :
         {Case{.Hold = 0, .Default = 0.55f, .Want = 0.55f}, Case{.Hold = -1, .Default = 0.55f, .Want = 0.55f},
          Case{.Hold = 5, .Default = 0.55f, .Want = 5}, Case{.Hold = 0, .Default = -2, .Want = 0.01f}}) {
        Out->HoldSeconds = c.Default;
        Out->Slam("Threat blocked", Gold, c.Hold);
        const std::vector<std::string> shown = Run();
        // Frames on screen: the taken one, then until the age reaches slam + hold + fade.
        const float seconds = static_cast<float>(shown.size() - 1) * Step;
        EXPECT_NEAR(seconds, 0.16f + c.Want + 0.35f, 1.5f * Step) << c.Hold;
    }
}

TEST_F(CalloutTest, CallsShowOneAtATimeInTheOrderQueued) {
    Out->Slam("First", Gold);
    Out->Slam("", Gold);  // ignored
    Out->Slam("Second", Gold, 0.2f);
    const std::vector<std::string> shown = Run();
    ASSERT_FALSE(shown.empty());
    // The frame after "First" ends is idle; "Second" is taken on the one after that.
    std::vector<std::string> runs{shown.front()};
    for (const std::string& s : shown)
        if (s != runs.back()) runs.push_back(s);
    EXPECT_EQ(runs, (std::vector<std::string>{"First", "", "Second", ""}));
    const auto firstGone = std::find(shown.begin(), shown.end(), "");
    ASSERT_NE(firstGone, shown.end());
    EXPECT_EQ(*(firstGone + 1), "Second") << "taken on the frame after the first faded out";
}

TEST_F(CalloutTest, ClearHidesAtOnceDropsTheQueueAndTheNextCallShowsAtHome) {
    Out->Slam("Rampage", Gold);
    Out->Slam("queued", Gold);
    Frames(1 + 8 + 28 + 10);  // well into the fade, raised above home
    ASSERT_EQ(Out->Showing(), "Rampage");
    ASSERT_GT(Position().y, Home.y + 10);
    Out->Clear();
    EXPECT_EQ(Out->Showing(), "");
    EXPECT_EQ(Out->Alpha(), 0);
    EXPECT_EQ(Label->Text, "");
    EXPECT_FALSE(Out->Busy());
    Frames(3);
    EXPECT_EQ(Label->Text, "") << "the queued call went too";

    // A cleared fade must not leave the raised point as the new home.
    Out->Slam("The Drainer rises", Gold);
    Frames(1);
    EXPECT_NEAR(Position().y, Home.y, 1e-4);
}

TEST_F(CalloutTest, ReleaseSkipsToTheFade) {
    Out->Release();  // nothing on screen: nothing happens
    Out->Slam("Finisher", Gold, 5);
    Frames(3);
    Out->Release();
    Frames(1);
    EXPECT_LT(Out->Alpha(), 1) << "fading";
    Frames(18);
    EXPECT_EQ(Out->Showing(), "") << "gone after the fade, long before its 5 s hold";
}

TEST_F(CalloutTest, WithoutItsLabelNothingHappensAndCallsWait) {
    Out->Text.Reset();
    Out->Slam("waiting", Gold);
    Frames(5);
    EXPECT_EQ(Out->Showing(), "");
    EXPECT_TRUE(Out->Busy());
    Out->Text = Label;
    Frames(1);
    EXPECT_EQ(Out->Showing(), "waiting");
}

TEST_F(CalloutTest, SlamAtShowsOverTheWorldPointOrAtHomeWhenItCannotBeMapped) {
    // No camera yet: home.
    Out->SlamAt("Threat blocked", Gold, {1, 1, 0});
    Frames(1);
    EXPECT_NEAR(Position().y, Home.y, 1e-4);
    Out->Clear();

    auto& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.SetPixelSize(1080, 1920);
    camera.OrthographicSize = 8;  // 120 pixels per unit
    // The parent rectangle covers the screen unscaled, so its local space is screen pixels about its centre.
    Parent->GetTransform().SetLocalPosition({540, 960, 0});
    const Vector3 cell{1.5f, -2, 0};
    const Vector3 screen = camera.WorldToScreenPoint(cell);
    Out->SlamAt("x3", Gold, cell);
    Frames(1);
    EXPECT_NEAR(Position().x, screen.x - 540, 1e-2);
    EXPECT_NEAR(Position().y, screen.y - 960, 1e-2);
    EXPECT_NEAR(screen.x, 540 + 1.5f * 120, 1e-2);
    Run();
    EXPECT_NEAR(Position().y, Home.y, 1e-4) << "back home after a placed call";

    // A parent scaled to nothing takes no point.
    Parent->GetTransform().SetLocalScale({0, 0});
    Out->SlamAt("Shock", Gold, cell);
    Frames(1);
    EXPECT_EQ(Out->Showing(), "Shock");
    EXPECT_NEAR(Position().y, Home.y, 1e-4);
}

TEST_F(CalloutTest, ACallNearAnEdgeMovesInwardUntilItsWordsAndTheirRiseFitTheScreen) {
    auto& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.SetPixelSize(1080, 1920);
    camera.OrthographicSize = 8;  // 120 pixels per unit; world x ±4.5, y ±8 is the screen's edge
    Parent->GetTransform().SetLocalPosition({540, 960, 0});
    Label->FontSize = 84;
    Label->Text = "Threat blocked";
    const Vector2 words = Label->MeasureText();
    ASSERT_GT(words.x, 200) << "the words are measured before they are drawn";
    Label->Text.clear();
    const float m = Out->Margin, right = 540 - m - words.x / 2, top = 960 - m - words.y / 2 - Out->Rise;
    struct Case {
        const char* Where;
        Vector3 World;
        Vector2 Shown;  // in the parent's space, about the screen's centre
    };
    const Case cases[] = {
        {.Where = "the middle", .World = {0, 1, 0}, .Shown = {0, 120}},
        {.Where = "a left edge cell", .World = {-4, 0, 0}, .Shown = {-right, 0}},
        {.Where = "a right edge cell", .World = {4, -1, 0}, .Shown = {right, -120}},
        {.Where = "the top right corner", .World = {4.4f, 7.9f, 0}, .Shown = {right, top}},
        {.Where = "the bottom edge", .World = {1, -7.9f, 0}, .Shown = {120, -960 + m + words.y / 2}},
    };
    for (const Case& c : cases) {
        Out->Clear();
        Out->SlamAt("Threat blocked", Gold, c.World, 5);
        Frames(20);
        EXPECT_NEAR(Position().x, c.Shown.x, 0.5f) << c.Where;
        EXPECT_NEAR(Position().y, c.Shown.y, 0.5f) << c.Where;
    }
    // Still there at the height of its rise, the words' top within the margin.
    Out->Release();
    Frames(17);
    EXPECT_LE(Position().y + words.y / 2, 960 - m + 0.5f);
}

// What is drawn: the callout's label in its colour over the board, then nothing once it has faded.
TEST(CalloutFrame, DrawsTheWordInItsColourAndNothingAfterItFades) {
    Testing::UiFrame frame;
    Engine::GameObject& object = frame.Element("Callout", *frame.Root, {0, 200}, {900, 240});
    auto& label = object.AddComponent<Engine::Label>();
    label.FontSize = 120;
    label.Alignment = Engine::TextAlignment::Centre;
    label.Vertical = Engine::TextVerticalAlignment::Middle;
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    auto& callout = object.AddComponent<Callout>();
    callout.Text = &label;
    callout.Group = &group;

    auto gold = [](Engine::Rgba8 c) { return c.R > 230 && c.G > 180 && c.G < 230 && c.B > 70 && c.B < 120; };
    auto lit = [](Engine::Rgba8 c) { return c.R > 40 || c.G > 40 || c.B > 40; };

    callout.Slam("Cascade", Gold);
    for (int i = 0; i < 20; ++i) frame.world.Step(Testing::UiFrame::Step);  // into the hold
    const Engine::Image holding = frame.Draw("callout_hold");
    const Engine::Rect box = Engine::Rect::MinMax(frame.Screen({-450, 80}), frame.Screen({450, 320}));
    EXPECT_GT(Testing::UiFrame::Count(holding, box, gold), 200);
    // Centred on its home, not spilling far beyond its rectangle.
    const Engine::Rect above{box.x, box.y + box.height + 40, box.width, 200};
    EXPECT_EQ(Testing::UiFrame::Count(holding, above, lit), 0);

    for (int i = 0; i < 60; ++i) frame.world.Step(Testing::UiFrame::Step);
    const Engine::Image gone = frame.Draw("callout_gone");
    EXPECT_EQ(Testing::UiFrame::Count(gone, {0, 0, Testing::UiFrame::Width, Testing::UiFrame::Height}, lit),
              0);
}

// Over a cell of the board: drawn where the main camera sees the point, through the canvas's scaling.
TEST(CalloutFrame, APlacedCallIsDrawnOverItsWorldPoint) {
    Testing::UiFrame frame;
    auto& camera = frame.world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.SetPixelSize(static_cast<int>(Testing::UiFrame::Width),
                        static_cast<int>(Testing::UiFrame::Height));
    camera.OrthographicSize = 8;
    Engine::GameObject& hud = frame.Element("Hud", *frame.Root, {0, 0}, {1080, 1920});
    Engine::GameObject& object = frame.Element("Callout", hud, {0, 400}, {300, 120});
    auto& label = object.AddComponent<Engine::Label>();
    label.FontSize = 80;
    label.Alignment = Engine::TextAlignment::Centre;
    label.Vertical = Engine::TextVerticalAlignment::Middle;
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    auto& callout = object.AddComponent<Callout>();
    callout.Text = &label;
    callout.Group = &group;
    frame.world.Step(Testing::UiFrame::Step);  // lays the canvas out

    const Vector3 cell{-3, -4, 0};
    callout.SlamAt("x3", Gold, cell);
    for (int i = 0; i < 20; ++i) frame.world.Step(Testing::UiFrame::Step);
    const Engine::Image image = frame.Draw("callout_placed");
    const Vector3 screen = camera.WorldToScreenPoint(cell);
    auto gold = [](Engine::Rgba8 c) { return c.R > 230 && c.G > 180 && c.B < 120; };
    const Engine::Rect around{screen.x - 60, screen.y - 40, 120, 80};
    EXPECT_GT(Testing::UiFrame::Count(image, around, gold), 50) << "at " << screen.x << "," << screen.y;
    const Vector2 home = frame.Screen({0, 400});
    EXPECT_EQ(Testing::UiFrame::Count(image, {home.x - 80, home.y - 40, 160, 80}, gold), 0) << "not at home";
}

}  // namespace
}  // namespace Ombrel::Game
