/*
 * Builds the screens' object trees in code: each Build function creates children under a given
 * parent, adds their components and stores references to the labels and buttons in the screen it
 * returns. Small helpers do the repeated work, from layouts and pictures up to whole buttons,
 * veiled roots and scroll areas. Siblings draw in the order they are created, so the order of
 * calls is also the order of layers. Challenges, lessons and skill nodes are read from the Core
 * tables at build time, and their rows and cards are laid out from the entries found there.
 */
#include "game/screens/screen_builders.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "core/progression/challenge.h"
#include "core/progression/lessons.h"
#include "core/progression/skills.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/button_art.h"
#include "game/screens/button_press.h"
#include "game/screens/panel_fit.h"
#include "game/screens/ui_curve.h"

namespace Ombrel::Game::ScreenBuilders {

namespace {

using Engine::GameObject;
using Engine::RectLayout;
using Engine::Vector2;

const Engine::Colour Veil{0.03f, 0.03f, 0.05f, 0.82f};
const Engine::Colour Panel{0.12f, 0.11f, 0.14f, 1};
const Engine::Colour ButtonColour{0.30f, 0.24f, 0.18f, 1};
const Engine::Colour TextColour = ScreenText::Rgb(236, 227, 207);

// A rectangle centred on a point of the parent (offsets from the parent's centre), of a fixed size.
RectLayout At(Vector2 centre, Vector2 size) {
    // The values are the lower and upper anchors, the pivot, the offset and the size. With equal
    // anchors the size is absolute; with anchors apart, as in Band, it is added to the stretched
    // extent, so a negative size makes margins.
    return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, centre, size};
}
// A rectangle hung from the parent's top edge, `top` units down, across its width less the margins.
RectLayout Band(float top, float height, float margin = 60) {
    // In a parent 760 wide the default margin leaves 760 - 2 * 60 = 640. Offsets grow upwards,
    // hence the minus before top.
    return {{0, 1}, {1, 1}, {.5f, 1}, {0, -top}, {-2 * margin, height}};
}
RectLayout Cover() {
    return {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
}

// The one place here that creates objects; a layout is always relative to the parent passed in.
GameObject& Element(GameObject& parent, const std::string& name, const RectLayout& layout) {
    GameObject& object = parent.CreateChild(name);
    Engine::RectTransformOf(object).SetLayout(layout);
    return object;
}

// A null sprite is used for plain rectangles such as the veil, where the colour alone is seen. A
// caller that wants touches to pass through must clear RaycastTarget itself, or use Decal.
Engine::UiImage& Picture(GameObject& object, Engine::Shared<Engine::Sprite> sprite, Engine::Colour colour) {
    auto& image = object.AddComponent<Engine::UiImage>();
    image.Sprite = std::move(sprite);
    // A plate with nine-slice borders keeps its rim at every size; a picture without borders draws whole.
    image.Type = Engine::ImageType::Sliced;
    image.Colour = colour;
    return image;
}

// A picture drawn whole that lets touches through to what lies under it.
Engine::UiImage& Decal(GameObject& object, Engine::Shared<Engine::Sprite> sprite, Engine::Colour colour) {
    Engine::UiImage& image = Picture(object, std::move(sprite), colour);
    image.Type = Engine::ImageType::Simple;
    image.RaycastTarget = false;
    return image;
}

// The label gets a child object of its own. It starts in the common text colour and the middle of
// its rectangle; callers that need something else, such as no wrapping, change the returned label.
Engine::Label& Text(GameObject& parent, const std::string& name, const RectLayout& layout, float size,
                    Engine::TextAlignment alignment = Engine::TextAlignment::Centre, std::string text = "") {
    auto& label = Element(parent, name, layout).AddComponent<Engine::Label>();
    label.Text = std::move(text);
    label.FontSize = size;
    label.Alignment = alignment;
    label.Vertical = Engine::TextVerticalAlignment::Middle;
    label.Colour = TextColour;
    return label;
}

// A button's own picture: the baked button, or the tinted plate without one.
Engine::UiImage& ButtonFace(GameObject& object, const ScreenArt& art,
                            Engine::Colour plateTint = ButtonColour) {
    // The baked button is drawn in white, so plateTint matters only when art.Button is missing.
    return art.Button ? Picture(object, art.Button, Engine::Colour::White())
                      : Picture(object, art.Plate, plateTint);
}

// Does not own what it points to: both components belong to the objects just built.
struct Pressable {
    Engine::Button* Button;
    Engine::Label* Label;
};
// The words are added after GiveButton so that they lie over the face or over the frame's pieces.
Pressable MakeButton(GameObject& parent, const std::string& name, const RectLayout& layout,
                     const ScreenArt& art, std::string words, Look look = Look::Plain) {
    GameObject& object = Element(parent, name, layout);
    Engine::Button& button = GiveButton(object, art, look, ButtonColour);
    Engine::Label& label =
        Text(object, "Label", Cover(), art.FontSize, Engine::TextAlignment::Centre, std::move(words));
    return {&button, &label};
}

// The screen's root over the whole parent: a veil that takes the touches while shown, and its group.
template <class Screen>
Screen& Root(GameObject& parent, const std::string& name) {
    GameObject& root = Element(parent, name, Cover());
    Picture(root, nullptr, Veil);
    // The Awake of the pause, confirm and rewards screens binds only the buttons already set, and
    // the builders set them after this call. They therefore rely on Awake being held back until
    // the build is done, as in a build scope.
    auto& screen = root.AddComponent<Screen>();
    // A screen type that is not a ScreenGroup needs no Group member, since this branch is then not
    // compiled for it.
    if constexpr (std::is_base_of_v<ScreenGroup, Screen>)
        screen.Group = root.AddComponent<Engine::CanvasGroup>();
    return screen;
}

// The size is the design size; PanelFit shrinks the panel when the root is smaller. The 1000 by
// 1700 rewards panel on a 1080 by 1600 root gets 1600 / 1700, about 0.94.
GameObject& PanelOf(Engine::Component& screen, const ScreenArt& art, Vector2 size) {
    GameObject& panel = Element(screen.Owner(), "Panel", At({0, 0}, size));
    Picture(panel, art.Plate, Panel);
    panel.AddComponent<PanelFit>();
    return panel;
}

// A scroll view over the panel below `top`, its content `height` tall.
Engine::ScrollView& ScrollArea(GameObject& panel, const std::string& name, float top, float bottom,
                               float height) {
    // Stretched anchors less the insets: the height loses top + bottom and the centre moves by
    // half their difference. Insets of 160 and 220 in a 1700 panel leave a view 1320 tall, moved
    // up by 30, with 40 free on each side.
    GameObject& view =
        Element(panel, name, {{0, 0}, {1, 1}, {.5f, .5f}, {0, (bottom - top) / 2}, {-80, -(top + bottom)}});
    // Pinned to the view's top edge, so a change of height extends the content downwards.
    GameObject& content = Element(view, "Content", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, height}});
    auto& scroll = view.AddComponent<Engine::ScrollView>();
    scroll.Content = Engine::RectTransformOf(content);
    return scroll;
}

}  // namespace

// The buttons built here all get their press feedback through this call, including the lesson
// buttons, tabs and skill cards that do not use MakeButton.
void GivePress(Engine::Button& button, const ScreenArt& art) {
    button.Owner().AddComponent<ButtonPress>();
    button.PressedSprite = art.ButtonPressed;
}

// The five pieces are decals, so a touch on them falls through to the button's own picture
// beneath. They start out covering the whole button, and ButtonArt's Apply lays them out. One
// strip sprite serves both sides, and the middle, made after the strips, lies over them.
void GiveFrame(GameObject& button, const ScreenArt& art) {
    auto& frame = button.AddComponent<ButtonArt>();
    auto piece = [&](const char* name, const Engine::Shared<Engine::Sprite>& sprite) {
        GameObject& object = Element(button, name, Cover());
        Decal(object, sprite, Engine::Colour::White());
        return &Engine::RectTransformOf(object);
    };
    frame.EndL = piece("CapLeft", art.Frame.CapLeft);
    frame.StripL = piece("StripLeft", art.Frame.Strip);
    frame.StripR = piece("StripRight", art.Frame.Strip);
    frame.Mid = piece("Middle", art.Frame.Middle);
    frame.EndR = piece("CapRight", art.Frame.CapRight);
    // Laid out now with its pieces, for a button made outside a build scope, woken before they were set.
    frame.Apply();
}

// A framed look without a strip sprite falls back to the ordinary face, so callers can ask for
// Framed whatever art they have.
Engine::Button& GiveButton(GameObject& object, const ScreenArt& art, Look look, Engine::Colour plateTint) {
    if (look == Look::Framed && art.Frame.Strip) {
        // The frame draws the button; its own picture only takes the touch.
        Picture(object, nullptr, Engine::Colour::Clear());
        GiveFrame(object, art);
    } else {
        ButtonFace(object, art, plateTint);
    }
    auto& button = object.AddComponent<Engine::Button>();
    GivePress(button, art);
    return button;
}

// Confirm is not set here: until a caller assigns it, MENU leaves the run without asking.
PauseScreen& BuildPause(GameObject& parent, const ScreenArt& art) {
    auto& screen = Root<PauseScreen>(parent, "Pause");
    GameObject& panel = PanelOf(screen, art, {760, 860});
    Text(panel, "Title", Band(60, 120), art.FontSize * 1.6f, Engine::TextAlignment::Centre, "PAUSED");
    // A button's height apart and more: a thumb reaching for RESUME must not land on MENU.
    screen.ResumeButton =
        MakeButton(panel, "Resume", At({0, 40}, {520, 140}), art, "RESUME", Look::Framed).Button;
    // RESUME spans -30 to 110 about the panel's centre and MENU -330 to -190, which leaves 160
    // between buttons 140 tall.
    screen.MenuButton =
        MakeButton(panel, "Menu", At({0, -260}, {520, 140}), art, "MENU", Look::Framed).Button;
    return screen;
}

// The title, the body and both button labels start empty because ConfirmDialog::Show writes them
// for each question.
ConfirmDialog& BuildConfirm(GameObject& parent, const ScreenArt& art) {
    auto& dialog = Root<ConfirmDialog>(parent, "Confirm");
    GameObject& panel = PanelOf(dialog, art, {880, 820});
    dialog.Title = Text(panel, "Title", Band(50, 120), art.FontSize * 1.2f);
    dialog.Body = Text(panel, "Body", Band(190, 380), art.FontSize * 0.8f);
    // Centres 200 to either side and a width of 340 leave a gap of 60 between the two buttons.
    const Pressable yes = MakeButton(panel, "Yes", At({-200, -300}, {340, 130}), art, "");
    const Pressable no = MakeButton(panel, "No", At({200, -300}, {340, 130}), art, "");
    dialog.YesButton = yes.Button;
    dialog.YesLabel = yes.Label;
    dialog.NoButton = no.Button;
    dialog.NoLabel = no.Label;
    return dialog;
}

// Made without Root, so it has no veil, group or fitted panel of its own. The rows argument is the
// table's capacity: runs beyond it are counted in the header but get no line.
RankingsScreen& BuildRankings(GameObject& parent, const ScreenArt& art, int rows) {
    auto& screen = Element(parent, "Rankings", Cover()).AddComponent<RankingsScreen>();
    GameObject& root = screen.Owner();
    const float size = art.FontSize * 0.8f;
    screen.Header = Text(root, "Header", Band(40, 100), art.FontSize);
    // Lies at the height of the third row, 180 + 2 * 110 = 400. They do not clash, because Show
    // turns the notice on only when there are no runs, and then the rows are off.
    screen.Empty =
        Text(root, "Empty", Band(400, 120), art.FontSize, Engine::TextAlignment::Centre, "No runs yet.");
    constexpr float RowHeight = 110;
    for (int i = 0; i < rows; ++i) {
        GameObject& row = Element(root, "Row" + std::to_string(i), Band(180 + RowHeight * i, RowHeight - 10));
        auto cell = [&](const char* name, float from, float to, Engine::TextAlignment alignment) {
            // Cells are cut by fractions of the row's width: in a row 960 wide, Stage runs from 96
            // to about 365. Without wrapping, a long text stays on its one line.
            RectLayout layout{{from, 0}, {to, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
            Engine::Label& label = Text(row, name, layout, size, alignment);
            label.Wrap = false;
            return &label;
        };
        // The values are matched to Row's fields by position. The cells share one type, so
        // reordering the fields without reordering these would swap columns with no compile error.
        screen.Rows.push_back({row, cell("Rank", 0, .1f, Engine::TextAlignment::Left),
                               cell("Stage", .1f, .38f, Engine::TextAlignment::Left),
                               cell("Time", .38f, .56f, Engine::TextAlignment::Right),
                               cell("Score", .56f, .76f, Engine::TextAlignment::Right),
                               cell("Note", .78f, 1, Engine::TextAlignment::Right)});
    }
    return screen;
}

// A null confirm is allowed and makes the reset button act at once. The dialog is built elsewhere
// and is only referred to here.
RewardsScreen& BuildRewards(GameObject& parent, const ScreenArt& art, ConfirmDialog* confirm) {
    auto& screen = Root<RewardsScreen>(parent, "Rewards");
    GameObject& panel = PanelOf(screen, art, {1000, 1700});
    screen.Header = Text(panel, "Header", Band(40, 100), art.FontSize);
    const auto& challenges = Core::Challenges::All();
    constexpr float RowHeight = 96;
    // The content is 96 tall per challenge: 20 of them need 1920 in a view of 1320, so the list
    // scrolls.
    Engine::ScrollView& scroll =
        ScrollArea(panel, "Scroll", 160, 220, RowHeight * static_cast<float>(challenges.size()));
    screen.Scroll = scroll;
    GameObject& content = scroll.Content->Owner();
    const float size = art.FontSize * 0.8f;
    for (std::size_t i = 0; i < challenges.size(); ++i) {
        const Core::Challenge& challenge = challenges[i];
        GameObject& row =
            Element(content, challenge.Id, Band(RowHeight * static_cast<float>(i), RowHeight, 0));
        Engine::Label& title = Text(row, "Title", {{0, 0}, {.8f, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, size,
                                    Engine::TextAlignment::Left, challenge.Title);
        Engine::Label& points = Text(row, "Points", {{.8f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, size,
                                     Engine::TextAlignment::Right, "+" + std::to_string(challenge.Points));
        // The Id is what Redraw looks up in the career, so it must stay the challenge's own.
        screen.Rows.push_back({challenge.Id, title, points});
    }
    // Both bottom buttons reach from 40 to 170 above the panel's lower edge, inside the 220 that
    // the scroll area leaves free there.
    screen.CloseButton =
        MakeButton(panel, "Close", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {220, 40}, {380, 130}}, art, "CLOSE")
            .Button;
    screen.ResetButton =
        MakeButton(panel, "Reset", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {-220, 40}, {380, 130}}, art, "RESET")
            .Button;
    screen.Confirm = confirm;
    return screen;
}

TutorialMenu& BuildTutorialMenu(GameObject& parent, const ScreenArt& art) {
    auto& menu = Root<TutorialMenu>(parent, "Lessons");
    const auto& lessons = Core::Lessons::All();
    // Each lesson adds 170. With 3 lessons the panel is 930 tall, the last lesson ends 660 below
    // the top and the bottom buttons begin at 760, so the gap of 100 holds for any number of
    // lessons.
    GameObject& panel = PanelOf(menu, art, {900, 420 + 170 * static_cast<float>(lessons.size())});
    Text(panel, "Title", Band(40, 110), art.FontSize * 1.3f, Engine::TextAlignment::Centre, "LESSONS");
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        // Put together by hand instead of with MakeButton because it carries two texts, a title
        // above and a smaller line below.
        GameObject& button = Element(panel, lessons[i].Id, Band(170 + 170 * static_cast<float>(i), 150));
        ButtonFace(button, art);
        // Pushed in the order of Core::Lessons::All(), so an index means the same lesson in both
        // lists.
        menu.LessonButtons.push_back(&button.AddComponent<Engine::Button>());
        GivePress(*menu.LessonButtons.back(), art);
        Text(button, "Title", {{0, .45f}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, 0}}, art.FontSize,
             Engine::TextAlignment::Centre, ScreenText::Upper(lessons[i].Title));
        Text(button, "Line", {{0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {-40, 0}}, art.FontSize * 0.6f,
             Engine::TextAlignment::Centre, lessons[i].Line);
    }
    menu.AllButton =
        MakeButton(panel, "All", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {-200, 40}, {360, 130}}, art, "ALL").Button;
    menu.CloseButton =
        MakeButton(panel, "Close", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {200, 40}, {360, 130}}, art, "CLOSE")
            .Button;
    return menu;
}

TutorialPanel& BuildTutorialPanel(GameObject& parent, const ScreenArt& art) {
    // Under the top corner's buttons (pause and music stay in reach) and over the boss's readouts, above
    // the board, which stays playable beneath the rest of the screen.
    GameObject& root = Element(parent, "LessonPanel", Band(LessonPanelTop, 340, 40));
    // The plate sits on the root itself, with no veil and no PanelFit: the width follows the
    // parent and the height stays 340.
    Picture(root, art.Plate, Panel);
    auto& panel = root.AddComponent<TutorialPanel>();
    panel.Group = root.AddComponent<Engine::CanvasGroup>();
    panel.Progress = Text(root, "Progress", Band(20, 60, 30), art.FontSize * 0.6f);
    panel.Caption = Text(root, "Caption", Band(90, 180, 30), art.FontSize * 0.85f);
    // Anchored and pivoted at the lower right corner, so it keeps its distance of 30 and 20 from
    // the edges at any panel width.
    panel.SkipButton =
        MakeButton(root, "Skip", {{1, 0}, {1, 0}, {1, 0}, {-30, 20}, {220, 80}}, art, "SKIP").Button;
    return panel;
}

// Tabs, Pages and Scrolls are filled in path order, so one index names the same path in all three.
// Cards is a single flat list across the paths, and each card carries its own Path. The pages are
// built on top of one another in the same rectangle.
SkillsScreen& BuildSkills(GameObject& parent, const ScreenArt& art) {
    auto& screen = Root<SkillsScreen>(parent, "Skills");
    GameObject& panel = PanelOf(screen, art, {1040, 1860});
    screen.Header = Text(panel, "Header", Band(24, 70), art.FontSize * 0.8f);

    // Cast to Core::SkillPath and used as an index into art.Emblems, so it must not exceed what
    // either of them holds.
    constexpr int Paths = 5;
    constexpr float TabWidth = 190;
    for (int p = 0; p < Paths; ++p) {
        const auto path = static_cast<Core::SkillPath>(p);
        // Spreads the tabs evenly about the middle: -392, -196, 0, 196 and 392. The outermost
        // edge, 392 + 95 = 487, stays inside the panel's half width of 520.
        const float x = (static_cast<float>(p) - (Paths - 1) / 2.0f) * (TabWidth + 6);
        GameObject& tab = Element(panel, "Tab" + std::to_string(p),
                                  {{.5f, 1}, {.5f, 1}, {.5f, 1}, {x, -104}, {TabWidth, 170}});
        SkillsScreen::Tab record;
        record.Path = path;
        ButtonFace(tab, art);
        record.Button = &tab.AddComponent<Engine::Button>();
        GivePress(*record.Button, art);
        Engine::UiImage& emblem = Decal(Element(tab, "Emblem", At({0, 34}, {80, 80})),
                                        art.Emblems[static_cast<std::size_t>(p)], Engine::Colour::White());
        record.Emblem = &emblem;
        Engine::Label& name =
            Text(tab, "Name", At({0, -26}, {TabWidth - 12, 34}), art.FontSize * 0.52f,
                 Engine::TextAlignment::Centre, ScreenText::Upper(Core::Skills::PoolName(path)));
        name.Wrap = false;
        record.Points =
            Text(tab, "Points", {{0, 0}, {1, 0}, {.5f, 0}, {0, 6}, {0, 30}}, art.FontSize * 0.48f);
        // Hangs below the tab by its own top edge. The tab ends 104 + 170 = 274 below the panel's
        // top, so the marker fills 280 to 288, just above the pages that start at 290.
        record.Marker = &Picture(Element(tab, "Marker", {{0, 0}, {1, 0}, {.5f, 1}, {0, -6}, {-30, 8}}),
                                 nullptr, screen.PointsLit);
        screen.Tabs.push_back(record);
    }

    // A page per path holding the whole tree in view: the rungs rise from the roots at the bottom to
    // the special and the charge side by side at the top; a rank 2 stands right of its rank 1.
    constexpr float RowHeight = 170;
    // Tied to RowHeight and to the page's insets: 1860 - 290 - 550 = 1020 = 6 * 170, so the
    // content exactly fills its view. Changing one of these alone makes the page scroll or leaves
    // a gap.
    constexpr int Rows = 6;
    constexpr Vector2 CardSize{270, 140};
    // Measured from the middle of the content's bottom edge. Rung 2 at rank 1 lands at (-165, 170
    // * 2.5 = 425). A rung value past the last row is held in the top row, where the charge takes
    // the right column.
    const auto centreOf = [&](const Core::Node& node) {
        const int rung = static_cast<int>(node.Rung);
        const int row = std::min(rung, Rows - 1);
        const bool right = node.Rank == 2 || node.Rung == Core::Rung::Charge;
        return Vector2{right ? 165.0f : -165.0f, RowHeight * (static_cast<float>(row) + 0.5f)};
    };
    for (int p = 0; p < Paths; ++p) {
        const auto path = static_cast<Core::SkillPath>(p);
        Engine::ScrollView& scroll =
            ScrollArea(panel, "Page" + std::to_string(p), 290, 550, RowHeight * Rows);
        screen.Pages.push_back(&scroll.Owner());
        screen.Scrolls.push_back(scroll);
        GameObject& content = scroll.Content->Owner();
        const std::vector<const Core::Node*> nodes = Core::Skills::Of(path);

        // The connectors first, so the cards lie over their ends; their points are about the content's
        // centre.
        const Vector2 middle{0, RowHeight * Rows / 2};
        // A node that requires nothing, or whose required node is not found, gets no connector but
        // still gets its card below.
        for (const Core::Node* node : nodes) {
            if (!node->Requires()) continue;
            const Core::Node* needed = Core::Skills::At(path, *node->Requires(), node->RequiresRank());
            if (!needed) continue;
            // Moves the origin from the content's bottom to its centre, 510 higher: the lowest
            // row's 85 becomes -425.
            const Vector2 from = centreOf(*needed) - middle, to = centreOf(*node) - middle;
            auto& curve = Element(content, "Link " + node->Id, Cover()).AddComponent<UiCurve>();
            curve.Colour = ScreenText::Rgb(232, 197, 106).WithAlpha(0.55f);
            curve.Thickness = 10;
            // Exact comparison is sound because nodes in one row get y from the same expression.
            // The next test splits at 1.5 rows, 255, between a step of one row (170) and of two
            // (340).
            if (from.y == to.y) {
                // A rank 2 beside its rank 1.
                curve.Set({from.x + CardSize.x / 2, from.y}, {to.x - CardSize.x / 2, to.y}, 0);
            } else if (to.y - from.y > RowHeight * 1.5f) {
                // A rung that skips rows: round the left of the rungs between, bowing further the more it
                // skips.
                const float rows = (to.y - from.y) / RowHeight;
                // Both ends use the left edge of the needed card's column, -165 - 135 = -300 for
                // the left one.
                const float edge = from.x - CardSize.x / 2;
                // Dividing by the line's length turns a bow in units into a share of that length.
                // Two rows give 100 / 340, about 0.29, and three give 130 / 510, about 0.25, so
                // the bow itself grows from 100 to 130.
                curve.Set({edge, from.y}, {edge, to.y}, 0.5f * (40 + 30 * rows) / (to.y - from.y) * 2);
            } else {
                // From the lower card's top edge to the upper card's bottom edge, 170 - 140 = 30
                // apart for neighbouring rows.
                curve.Set({from.x, from.y + CardSize.y / 2}, {to.x, to.y - CardSize.y / 2}, 0);
            }
        }

        for (const Core::Node* node : nodes) {
            GameObject& card =
                Element(content, node->Id, {{.5f, 0}, {.5f, 0}, {.5f, .5f}, centreOf(*node), CardSize});
            SkillsScreen::Card record;
            record.Id = node->Id;
            record.Path = node->Path;
            record.Rung = node->Rung;
            record.Rank = node->Rank;
            // Drawn in child order: the glow behind the face, then the rune, the lit mark and the name.
            record.Glow = &Picture(Element(card, "Glow", At({0, 0}, {CardSize.x + 90, CardSize.y + 90})),
                                   art.Glow, screen.PointsLit);
            // The face is a child and not the card's own picture, so that the glow, made before
            // it, can lie behind it.
            GameObject& face = Element(card, "Face", Cover());
            Engine::UiImage& plate = ButtonFace(face, art);
            record.Button = &card.AddComponent<Engine::Button>();
            // Needed because the plate is on the Face child while the button is on the card; the
            // other buttons here have their picture on their own object.
            record.Button->TargetGraphic = &plate;
            GivePress(*record.Button, art);
            // The cards of a path share the emblem shown on its tab, tinted here with the screen's
            // CardOpen.
            Engine::UiImage& rune = Decal(Element(card, "Art", At({0, 26}, {72, 72})),
                                          art.Emblems[static_cast<std::size_t>(p)], screen.CardOpen);
            record.Art = &rune;
            record.Lit = &Picture(Element(card, "Lit", {{0, 1}, {1, 1}, {.5f, 1}, {0, -6}, {-60, 12}}),
                                  nullptr, screen.PointsLit);
            // The name on a band of its own, so it reads on every card, locked ones too.
            GameObject& band = Element(card, "NameBand", {{0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-20, 40}});
            // The band covers part of the face, so it must let touches through for a tap on the
            // name to reach the card.
            Picture(band, nullptr, CardNameBand).RaycastTarget = false;
            Engine::Label& name =
                Text(band, "Name", Cover(), art.FontSize * 0.5f, Engine::TextAlignment::Centre, node->Name);
            name.Wrap = false;
            name.Colour = CardName;
            screen.Cards.push_back(record);
        }
    }

    // Counted from the panel's lower edge, the buttons fill 40 to 170, this box 190 to 520, and
    // the pages begin at 550. A change in height here has to fit between the other two.
    GameObject& detail = Element(panel, "Detail", {{0, 0}, {1, 0}, {.5f, 0}, {0, 190}, {-80, 330}});
    screen.DetailName = Text(detail, "Name", Band(0, 64, 0), art.FontSize * 0.8f);
    screen.DetailLine = Text(detail, "Line", Band(70, 170, 0), art.FontSize * 0.65f);
    screen.DetailPrice = Text(detail, "Price", Band(250, 64, 0), art.FontSize * 0.65f);
    // The bottom row runs from -480 to -20 for TAKE, 30 to 290 for UNDO and 330 to 470 for the
    // close button, inside a half width of 520.
    const Pressable take = MakeButton(panel, "Take", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {-250, 40}, {460, 130}},
                                      art, "TAKE", Look::Framed);
    // MakeButton sets the label to the full font size, so a smaller one has to be set afterwards.
    take.Label->FontSize = art.FontSize * 0.8f;
    const Pressable undo =
        MakeButton(panel, "Undo", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {160, 40}, {260, 130}}, art, "UNDO");
    undo.Label->FontSize = art.FontSize * 0.8f;
    screen.TakeButton = take.Button;
    screen.TakeLabel = take.Label;
    screen.UndoButton = undo.Button;
    screen.UndoLabel = undo.Label;
    screen.CloseButton =
        MakeButton(panel, "Close", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {400, 40}, {140, 130}}, art, "X").Button;
    return screen;
}

}  // namespace Ombrel::Game::ScreenBuilders
