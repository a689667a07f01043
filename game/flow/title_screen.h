#pragma once
// The title: loads the career, plays the intro once per process, sends a first-time player into
// the lessons, and offers the play, skills and rankings pages. Every way out writes the choice into
// RunStart and fades to the cover before the board loads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression/career.h"
#include "engine/math/colour.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player_component.h"
#include "game/screens/rankings_screen.h"
#include "game/screens/rewards_screen.h"
#include "game/screens/skills_screen.h"
#include "game/screens/tutorial_menu.h"

namespace Ombrel::Engine {
class World;
}

namespace Ombrel::Game {

enum class TitlePage { Play = 0, Skills = 1, Rankings = 2 };
enum class SkillsTab { Tree = 0, Rewards = 1 };

class TitleScreen : public Engine::Component {
  public:
    // The intro's render target never exceeds a phone's portrait screen.
    static constexpr int IntroMaxWidth = 1080;
    static constexpr int IntroMaxHeight = 1920;

    // The title picture that drifts; its anchored position when the title wakes is its home.
    Engine::Ref<Engine::RectTransform> Art;
    // Full-screen cover: opaque while the scene opens and while leaving.
    Engine::Ref<Engine::CanvasGroup> Fade;
    // The page bar, showing the face of the open page (BarFaces by TitlePage).
    Engine::Ref<Engine::UiImage> Bar;
    std::vector<Engine::Shared<Engine::Sprite>> BarFaces;
    Engine::Ref<Engine::Button> PlayButton;
    Engine::Ref<Engine::Button> SkillsButton;
    Engine::Ref<Engine::Button> RankingsButton;
    Engine::Ref<Engine::GameObject> PlayPage;
    Engine::Ref<Engine::Button> StartButton;
    Engine::Ref<Engine::Label> StartLabel;
    // Names the boss waiting at the career's stage.
    Engine::Ref<Engine::Label> StageLine;
    Engine::Ref<Engine::Button> StartOverButton;
    Engine::Ref<Engine::CanvasGroup> StartOverGroup;
    // The start-over group's alpha while starting over would change nothing.
    float StartOverDimmed = 0.45f;
    Engine::Ref<Engine::Button> TutorialButton;
    Engine::Ref<TutorialMenu> Tutorial;
    Engine::Ref<Engine::GameObject> SkillsHeader;
    Engine::Ref<Engine::Button> TreeTabButton;
    Engine::Ref<Engine::Button> RewardsTabButton;
    // Per tab, indexed by SkillsTab.
    std::vector<Engine::Ref<Engine::Label>> TabLabels;
    std::vector<Engine::Ref<Engine::Label>> TabNotes;
    std::vector<Engine::Ref<Engine::UiImage>> TabMarkers;
    Engine::Colour TabIdle{236 / 255.0f, 227 / 255.0f, 207 / 255.0f, 1};
    Engine::Colour TabOpen{232 / 255.0f, 197 / 255.0f, 106 / 255.0f, 1};
    Engine::Ref<SkillsScreen> Skills;
    Engine::Ref<RewardsScreen> Rewards;
    Engine::Ref<Engine::GameObject> RankingsPage;
    Engine::Ref<RankingsScreen> Rankings;
    // The full-screen image the intro is shown in; a button on it skips the intro.
    Engine::Ref<Engine::TextureImage> Intro;
    Engine::Shared<Engine::VideoClip> IntroClip;
    float IntroDissolve = 0.4f;
    float FadeInSeconds = 0.8f;
    // The title's controls, revealed one after another after the intro.
    std::vector<Engine::Ref<Engine::CanvasGroup>> Hud;
    float RevealRise = 90;
    float RevealSeconds = 0.55f;
    float RevealStagger = 0.14f;
    float DriftAmount = 0.03f;
    float DriftPeriod = 18;

    // Whether an unseen lesson preference sends the player into the lessons.
    static inline bool OfferTutorialOnFirstLaunch = true;
    // Set the moment the intro starts: it plays at most once per process.
    static inline bool IntroSeen = false;

    TitlePage Page() const { return _page; }
    SkillsTab Tab() const { return _tab; }
    bool IntroShowing() const { return _introShowing; }
    bool Revealing() const { return _revealing; }
    bool Leaving() const { return _leaving; }
    // The career shown; none before the title wakes.
    const Core::Career* Shown() const { return _career.get(); }

    // Continues from the career's highest stage (stage 1 without a career).
    void Begin();
    // Starts over from stage 1; the career is not changed.
    void BeginFromTheStart();
    // The lesson menu's choice: a lesson, or -1 for the whole chain from the first.
    void BeginTutorial(int lesson);
    void ShowTutorial();
    void ShowPage(TitlePage page, SkillsTab tab);
    void ShowPage(TitlePage page) { ShowPage(page, _tab); }
    void ShowTab(SkillsTab tab) { ShowPage(TitlePage::Skills, tab); }
    void ShowSkills() { ShowPage(TitlePage::Skills, SkillsTab::Tree); }
    void ShowRewards() { ShowPage(TitlePage::Skills, SkillsTab::Rewards); }
    // Shows the career's stage and points; none counts as a new player at stage 1.
    void ShowCareer(const Core::Career* career);
    void Skip() { _skipped = true; }

    // The stage line: who waits at the stage (clamped to 1..5).
    static std::string Awaits(int stage);
    // The intro's render target size: the clip's, scaled down evenly to fit the cap (at least 1 x 1).
    static std::pair<int, int> IntroSize(int width, int height);
    // Makes the world run ResetForPlay once play starts, before the first scene loads.
    static void Install(Engine::World& world);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void ResetForPlay() { IntroSeen = false; }

    Engine::Routine Open();
    Engine::Routine PlayIntro();
    Engine::Routine Reveal();
    Engine::Routine FadeIn();
    Engine::Routine LeaveTo(std::string scene);
    void Leave(int stage);
    void TearDownIntro();
    void SetHud(float alpha, bool live);
    void Cover(float alpha, bool catchesInput);
    double Now() const;

    TitlePage _page = TitlePage::Play;
    SkillsTab _tab = SkillsTab::Tree;
    bool _introShowing = false;
    bool _revealing = false;
    // Shared with the skills and rewards screens, which change it in place.
    std::shared_ptr<Core::Career> _career;
    Engine::Vector2 _artHome{};
    double _driftStart = 0;
    bool _leaving = false;
    bool _skipped = false;
    bool _failed = false;
    Engine::Ref<Engine::VideoPlayerComponent> _player;
    std::unique_ptr<Engine::RenderTarget> _target;
};

}  // namespace Ombrel::Game
