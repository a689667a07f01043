/*
 * Builds the title canvas from top to bottom of its object tree and hands the pieces to one
 * TitleScreen component, which is the state the page builders share. Build makes that component
 * first; each page builder then adds its objects under the canvas and stores references to them in
 * the component's fields. The order of the calls is also the order of the canvas's children: the
 * picture comes first, then the pages, the bar and the lesson menu, and the cover and the intro
 * last.
 */
#include "game/scenes/title_scene.h"

#include <string>

#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/music_toggle.h"
#include "game/flow/title_screen.h"
#include "game/scenes/scene_assets.h"
#include "game/scenes/scene_parts.h"
#include "game/screens/screen_builders.h"

namespace Ombrel::Game {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using namespace SceneParts;

// The plate sprite is dark with a light rim: a warm tint keeps buttons readable on the dark picture.
constexpr Engine::Colour Plate{1, 0.86f, 0.62f, 1};
constexpr Engine::Colour Dim{0.66f, 0.62f, 0.58f, 1};
// Below the skills page's tabs and above the page bar: where the pages' screens lie.
constexpr float PagesTop = 220;
constexpr float PagesBottom = 220;

// The two parts of a finished button that callers keep: the button itself and the label for its
// words. Both are plain pointers to components owned by the objects they sit on.
struct Pressable {
    Engine::Button* Button;
    Engine::Label* Label;
};

using ScreenBuilders::Look;

// A button on the baked button picture, or in the large frame; either presses in when touched.
Pressable PlateButton(GameObject& parent, const std::string& name, const Engine::RectLayout& layout,
                      const ScreenBuilders::ScreenArt& art, const std::string& words, float size = 56,
                      Look look = Look::Plain) {
    GameObject& object = Rect(parent, name, layout);
    Engine::Button& button = ScreenBuilders::GiveButton(object, art, look, Plate);
    // The label stretches over the whole button, so the words stay centred at any button size.
    Engine::Label& label = Words(object, "Label", Covering(), size, Engine::TextAlignment::Centre, true);
    label.Text = words;
    return {&button, &label};
}

// A stretch of the canvas between the logo and the page bar.
Engine::RectLayout Pages() {
    // With anchors at opposite corners the size is added to the parent's, so a negative height
    // trims it, and the shift makes up for unequal margins. On a canvas 2340 high, 220 and 220
    // give no shift and a height of 1900, from 220 to 2120. A bottom margin of 300 would shift by
    // 40 and leave 1820, from 300 to 2120.
    return {{0, 0}, {1, 1}, {.5f, .5f}, {0, (PagesBottom - PagesTop) / 2}, {0, -(PagesTop + PagesBottom)}};
}

Engine::CanvasGroup& Group(GameObject& object) {
    return object.AddComponent<Engine::CanvasGroup>();
}

// The name, the stage line, start, start over, the lessons and the music switch.
void BuildPlayPage(GameObject& canvas, TitleScreen& title, const ScreenBuilders::ScreenArt& art) {
    GameObject& page = Rect(canvas, "PlayPage", Covering());
    title.PlayPage = page;
    // The page's group joins the bar's in Hud, so the two can be handled together while the pages
    // of the other tabs stay out of it.
    title.Hud.push_back(Group(page));
    GameObject& logo = Rect(page, "Logo", At({.5f, 1}, {.5f, 1}, {0, -170}, {1000, 260}));
    Words(logo, "Name", At({.5f, 1}, {.5f, 1}, {0, 0}, {1000, 180}), 170, Engine::TextAlignment::Centre, true)
        .Text = "OMBREL";
    Words(logo, "Line", At({.5f, 0}, {.5f, 0}, {0, 0}, {1000, 70}), 40).Text = "weave against the dark";
    Pressable music =
        PlateButton(page, "MusicButton", At({1, 1}, {1, 1}, {-40, -60}, {120, 120}), art, "\xE2\x99\xAA", 52);
    // The icon is the image on the button's own object, so this has to come after PlateButton has
    // set the button up.
    music.Button->Owner().AddComponent<MusicToggle>().Icon = music.Button->GetComponent<Engine::UiImage>();
    title.StageLine = Words(page, "StageLine", At({.5f, .5f}, {.5f, .5f}, {0, 300}, {1000, 90}), 46);
    title.StageLine->Colour = Dim;
    // Made without words; its label is handed over in StartLabel so that the text can be set
    // later.
    const Pressable start = PlateButton(page, "Start", At({.5f, .5f}, {.5f, .5f}, {0, 120}, {640, 190}), art,
                                        "", 72, Look::Framed);
    title.StartButton = start.Button;
    title.StartLabel = start.Label;
    // The group sits on a wrapper that the button fills, so it takes in the button and its label
    // as one.
    GameObject& again = Rect(page, "StartOverGroup", At({.5f, .5f}, {.5f, .5f}, {0, -110}, {520, 140}));
    title.StartOverGroup = Group(again);
    title.StartOverButton =
        PlateButton(again, "StartOver", Covering(), art, "START OVER", 48, Look::Framed).Button;
    title.TutorialButton = PlateButton(page, "Lessons", At({.5f, .5f}, {.5f, .5f}, {0, -300}, {520, 140}),
                                       art, "LESSONS", 48, Look::Framed)
                               .Button;
}

void BuildSkillsPage(GameObject& canvas, TitleScreen& title, const ScreenBuilders::ScreenArt& art) {
    GameObject& header = Rect(canvas, "SkillsHeader", At({.5f, 1}, {.5f, 1}, {0, -30}, {1000, 180}));
    title.SkillsHeader = header;
    const char* names[] = {"SKILL TREE", "REWARDS"};
    for (int i = 0; i < 2; ++i) {
        // The tabs are 460 wide and centred 250 to either side, so they span -480 to -20 and 20 to
        // 480 within the header's 1000. In height the tab ends at -30, the marker lies from -42 to
        // -34 and the note from -90 to -50, the header's lower edge.
        const float x = i == 0 ? -250.0f : 250.0f;
        const Pressable tab = PlateButton(header, i == 0 ? "TreeTab" : "RewardsTab",
                                          At({.5f, .5f}, {.5f, .5f}, {x, 25}, {460, 110}), art, names[i], 44);
        (i == 0 ? title.TreeTabButton : title.RewardsTabButton) = tab.Button;
        // Labels, notes and markers are each added once per pass, so the same index means the same
        // tab in all three lists: 0 for the skill tree, 1 for the rewards.
        title.TabLabels.push_back(tab.Label);
        Engine::Label& note = Words(header, std::string(names[i]) + " note",
                                    At({.5f, .5f}, {.5f, .5f}, {x, -70}, {460, 40}), 30);
        note.Colour = Dim;
        title.TabNotes.push_back(&note);
        auto& marker = Decor(
            Rect(header, std::string(names[i]) + " marker", At({.5f, .5f}, {.5f, .5f}, {x, -38}, {300, 8})),
            nullptr, title.TabOpen);
        title.TabMarkers.push_back(&marker);
    }
    GameObject& pages = Rect(canvas, "SkillsPages", Pages());
    title.Skills = &ScreenBuilders::BuildSkills(pages, art);
    // Built before the rewards because they take its address. It hangs from the canvas rather than
    // from the pages' object, so it is not bound to the stretch between the margins.
    ConfirmDialog& confirm = ScreenBuilders::BuildConfirm(canvas, art);
    title.Rewards = &ScreenBuilders::BuildRewards(pages, art, &confirm);
}

void BuildRankingsPage(GameObject& canvas, TitleScreen& title, const ScreenBuilders::ScreenArt& art) {
    GameObject& page = Rect(canvas, "RankingsPage", Pages());
    title.RankingsPage = page;
    title.Rankings = &ScreenBuilders::BuildRankings(page, art);
}

void BuildBar(GameObject& canvas, TitleScreen& title, const ScreenBuilders::ScreenArt& art) {
    GameObject& bar = Rect(canvas, "Bar", At({.5f, 0}, {.5f, 0}, {0, 40}, {1040, 180}));
    title.Hud.push_back(Group(bar));
    title.Bar = &Decor(bar, art.Plate, {0.12f, 0.11f, 0.14f, 0.95f}, true);
    const char* words[] = {"PLAY", "SKILLS", "RANKINGS"};
    // Runs parallel to the words above: entry i receives the button labelled words[i], so both
    // arrays must change together. The centres fall at -340, 0 and 340, and a width of 320 leaves
    // 20 between neighbours.
    Engine::Ref<Engine::Button>* buttons[] = {&title.PlayButton, &title.SkillsButton, &title.RankingsButton};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] =
            PlateButton(bar, words[i], At({.5f, .5f}, {.5f, .5f}, {(i - 1) * 340.0f, 0}, {320, 130}), art,
                        words[i], 44)
                .Button;
    }
}

}  // namespace

void TitleScene::Build(Engine::World& world) {
    SceneAssets& assets = SceneAssets::Of(world);
    const ScreenBuilders::ScreenArt art = ScreenArtOf(assets);

    BuildMusic(world, assets, AudioBed::Piece::Title);

    GameObject& canvas = world.CreateObject(Canvas);
    auto& root = canvas.AddComponent<Engine::Canvas>();
    root.Scaler = Scaling;
    // Lives on an object of its own, outside the canvas, and must exist before the page builders
    // run, since they write into it.
    auto& title = world.CreateObject(Title).AddComponent<TitleScreen>();

    GameObject& picture = Rect(canvas, "Art", Covering());
    Decor(picture, assets.ArenaStill(), {0.55f, 0.52f, 0.58f, 1});
    title.Art = &Engine::RectTransformOf(picture);

    BuildPlayPage(canvas, title, art);
    BuildSkillsPage(canvas, title, art);
    BuildRankingsPage(canvas, title, art);
    BuildBar(canvas, title, art);

    title.Tutorial = &ScreenBuilders::BuildTutorialMenu(canvas, art);

    // Over everything: the cover, and over it the intro, as wide as the screen and its own shape (the
    // cover is the black around it); a tap skips it.
    GameObject& cover = Rect(canvas, "Fade", Covering());
    Decor(cover, nullptr, Engine::Colour::Black());
    // The group goes on the cover's object, so fading it leaves the intro, a sibling, unaffected.
    title.Fade = &Group(cover);
    title.IntroClip = assets.Clip("intro");
    // Scales the clip's height to the reference width: a clip of 720 × 1280 gives 1080 * 1280 /
    // 720 = 1920. Without a clip, or with a width of zero that could not be divided by, the full
    // reference height is used.
    const float introHeight = title.IntroClip && title.IntroClip->Width > 0
                                  ? Reference.x * title.IntroClip->Height / title.IntroClip->Width
                                  : Reference.y;
    GameObject& intro = Rect(canvas, "Intro", Centred({Reference.x, introHeight}));
    title.Intro = &intro.AddComponent<Engine::TextureImage>();
    ScreenBuilders::GivePress(intro.AddComponent<Engine::Button>(), art);
}

}  // namespace Ombrel::Game
