/*
 * Runs the title as one chain of routines: Start launches Open, which raises the cover, plays the
 * intro when it is due, then either leaves for a lesson or brings the controls in. Awake wires the
 * buttons, which lead to ShowPage, ShowTutorial, Skip or one of the Begin methods. A departure
 * raises _leaving, which is not lowered again, so page changes and further departures are ignored
 * from then on. The skills and rewards screens are handed the same career object the title shows,
 * and their Changed callbacks come back to ShowCareer to redraw the texts.
 */
#include "game/flow/title_screen.h"

#include <algorithm>
#include <cmath>

#include "core/boss_script.h"
#include "core/progression/challenge.h"
#include "engine/log/log.h"
#include "engine/math/animation_math.h"
#include "engine/runtime/world.h"
#include "game/flow/run_start.h"
#include "game/screens/screen_text.h"
#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"

namespace Ombrel::Game {
namespace {

// Above this a clip reports a real length; below it the wait falls back to a fixed one.
constexpr double ShortestClip = 0.01;
// With ClipGrace added, a clip of unknown length holds the title back for at most 7 seconds.
constexpr double UnknownClipSeconds = 5;
// Time past its length before a clip that never ends is given up on.
constexpr double ClipGrace = 2;
constexpr double LeaveSeconds = 0.35;

}  // namespace

// The clamp comes before the lookup because there are exactly five phrases: stage 7 becomes 5,
// takes Phrases[4] and ends in "waits at the end (Stage 5)".
std::string TitleScreen::Awaits(int stage) {
    stage = std::clamp(stage, 1, 5);
    static constexpr std::string_view Phrases[] = {" is waiting to read you", " thirsts for you",
                                                   " awaits you", " bars your way", " waits at the end"};
    return Core::BossScript::Stage(stage).Name + std::string(Phrases[stage - 1]) + " (Stage " +
           std::to_string(stage) + ")";
}

// A 2160 x 2880 clip gives factors 1, 0.5 and 0.67; the smallest wins, so the target is 1080 x
// 1440. Sizes below 1 are raised first, which also keeps the divisions away from zero.
std::pair<int, int> TitleScreen::IntroSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // One factor for both sides, so a clip larger than the cap keeps its shape.
    const double scale = std::min(
        {1.0, static_cast<double>(IntroMaxWidth) / width, static_cast<double>(IntroMaxHeight) / height});
    if (scale >= 1) return {width, height};
    // The floor of 1 matters for extreme shapes: 1 x 19200 scales by 0.1, and its width would
    // otherwise round to 0.
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// IntroSeen is static and outlives a world, so without the hook a second play session in the same
// process would not show the intro.
void TitleScreen::Install(Engine::World& world) {
    world.AddStartHook(&TitleScreen::ResetForPlay);
}

double TitleScreen::Now() const {
    return GetWorld().GetTime().TimeSinceStart();
}

void TitleScreen::Awake() {
    // Read before Update first moves the picture, as every drift offset is added to this position.
    if (Art) _artHome = Art->AnchoredPosition();
    _driftStart = Now();

    // The page buttons read _tab when clicked, so coming back to the skills page reopens the tab
    // that was last chosen.
    if (PlayButton) PlayButton->OnClick.Add([this] { ShowPage(TitlePage::Play, _tab); });
    if (SkillsButton) SkillsButton->OnClick.Add([this] { ShowPage(TitlePage::Skills, _tab); });
    if (RankingsButton) RankingsButton->OnClick.Add([this] { ShowPage(TitlePage::Rankings, _tab); });
    if (TreeTabButton) TreeTabButton->OnClick.Add([this] { ShowPage(TitlePage::Skills, SkillsTab::Tree); });
    if (RewardsTabButton)
        RewardsTabButton->OnClick.Add([this] { ShowPage(TitlePage::Skills, SkillsTab::Rewards); });
    if (StartButton) StartButton->OnClick.Add([this] { Begin(); });
    if (StartOverButton) StartOverButton->OnClick.Add([this] { BeginFromTheStart(); });
    if (TutorialButton) TutorialButton->OnClick.Add([this] { ShowTutorial(); });
    // Passing Shown() hands ShowCareer its own object: nothing is copied, and only the texts are
    // redrawn from the values the screen has changed.
    if (Rewards) Rewards->Changed.Set([this] { ShowCareer(Shown()); });
    if (Skills) Skills->Changed.Set([this] { ShowCareer(Shown()); });
    if (Tutorial) Tutorial->Chosen.Set([this](int lesson) { BeginTutorial(lesson); });

    // ShowCareer copies the local career, and it runs before ShowPage so that the page hands out
    // that kept copy instead of loading a separate one.
    const Core::Career loaded = CareerStore::Load();
    ShowCareer(&loaded);
    ShowPage(TitlePage::Play, SkillsTab::Tree);

    if (Intro) {
        if (auto* button = Intro->Owner().GetComponent<Engine::Button>())
            button->OnClick.Add([this] { Skip(); });
        Intro->Owner().SetActive(false);
    }
}

void TitleScreen::Start() {
    StartRoutine(Open());
}

// Ends in one of three ways: a departure into the first lesson, the staggered reveal after an
// intro, or a plain fade when no intro was played. A headless build gets neither intro nor lesson
// offer.
Engine::Routine TitleScreen::Open() {
    Cover(1, true);
    const bool headless = GetWorld().Build().IsHeadless();
    const bool intro = !IntroSeen && IntroClip && Intro && !headless;
    if (intro) {
        // The controls stay invisible and dead through the intro; Reveal turns them on again.
        SetHud(0, false);
        co_await PlayIntro();
    }
    // _leaving is tested here because the intro spans many frames, and a departure may have begun
    // in the meantime.
    if (OfferTutorialOnFirstLaunch && !RunStart::TutorialSeen() && !headless && !_leaving) {
        RunStart::BeginTutorial(0, true);
        // The latch is set by hand because Leave would also call RunStart::At, after the lesson
        // has already been chosen.
        _leaving = true;
        co_await LeaveTo(std::string(AppScenes::Board));
        co_return;
    }
    if (intro) {
        co_await Reveal();
    } else if (Fade) {
        co_await FadeIn();
    }
}

Engine::Routine TitleScreen::PlayIntro() {
    Engine::Time& time = GetWorld().GetTime();
    // Set before the first wait, so a title that is reloaded halfway through the intro does not
    // play it again.
    IntroSeen = true;
    _introShowing = true;
    _skipped = _failed = false;

    const auto [width, height] = IntroSize(IntroClip->Width, IntroClip->Height);
    _target = std::make_unique<Engine::RenderTarget>(width, height, "Intro");
    // Gives the image plain black to show until the video draws its first frame.
    _target->Clear(Engine::Colour::Black());
    Intro->Texture = _target->Texture();
    Intro->Colour = Engine::Colour::White();
    Intro->Owner().SetActive(true);

    auto& player = Owner().AddComponent<Engine::VideoPlayerComponent>();
    // The time limit below is measured in unscaled time too, so a changed time scale affects
    // neither playback nor the limit.
    player.UnscaledTime = true;
    _player = player;
    Engine::VideoPlayer& video = player.Player();
    video.SetClip(IntroClip->Path);
    video.SetLooping(false);
    video.SetTargetTexture(_target.get());
    video.ErrorReceived = [this](const std::string& message) {
        Engine::Log::Warning("[Ombrel] The intro will not play (" + message + "); straight to the title.");
        _failed = true;
    };
    video.Play();

    // An 8 second clip is given up on after 10 seconds; one that reports 0 counts as 5 and is
    // given up on after 7.
    const double length = IntroClip->Length > ShortestClip ? IntroClip->Length : UnknownClipSeconds;
    const double start = time.UnscaledTimeSinceStart();
    // Checked once a frame. A skip or an error ends the wait at once, the time limit catches a
    // clip that stalls, and a player that has gone counts as ended.
    const auto ended = [&] {
        if (_skipped || _failed) return true;
        if (time.UnscaledTimeSinceStart() - start >= length + ClipGrace) return true;
        if (!_player) return true;
        const Engine::VideoPlayer& shown = _player->Player();
        const auto frame = shown.Frame();
        const auto count = static_cast<std::int64_t>(shown.FrameCount());
        // A player that has not begun is not playing either, so a frame above 0 is required first.
        // Frames count from 0: a clip of 240 ends at frame 239.
        return frame > 0 && (!shown.IsPlaying() || frame >= count - 1);
    };
    while (!ended()) co_await Engine::NextFrame{};

    // Restarting the drift puts the picture at its home and natural size as the dissolve begins.
    // The cover is lifted while the intro image is still opaque, so the title shows through as
    // that image fades.
    _driftStart = Now();
    Cover(0, false);
    for (double t = 0; t < IntroDissolve;) {
        t += time.UnscaledDeltaTime();
        if (Intro) Intro->Colour.a = 1 - Engine::Clamp01(static_cast<float>(t / IntroDissolve));
        if (t >= IntroDissolve) break;
        co_await Engine::NextFrame{};
    }
    TearDownIntro();
}

// Each part is tested and then cleared, so OnDestroy can call this after PlayIntro already has, or
// when no intro ran. The image and the player let go of the render target before it is released.
void TitleScreen::TearDownIntro() {
    _introShowing = false;
    if (Intro) {
        Intro->Texture.reset();
        Intro->Owner().SetActive(false);
    }
    if (_player) {
        Engine::VideoPlayer& video = _player->Player();
        // The callback captures this object, so it is removed before the player is stopped and
        // destroyed.
        video.ErrorReceived = nullptr;
        video.Stop();
        video.SetTargetTexture(nullptr);
        GetWorld().Destroy(*_player);
        _player.Reset();
    }
    if (_target) {
        _target->Release();
        _target.reset();
    }
}

// Each control rises to its home while fading in, one RevealStagger after the one before. Missing
// groups still get an entry in homes, so both lists share their indices.
Engine::Routine TitleScreen::Reveal() {
    _revealing = true;
    std::vector<Engine::Vector2> homes;
    for (const auto& group : Hud)
        homes.push_back(group ? Engine::RectTransformOf(group->Owner()).AnchoredPosition()
                              : Engine::Vector2{});
    // With five groups this is 0.55 + 4 * 0.14 = 1.11 seconds. For an empty list the unsigned size
    // minus one becomes -1 as an int, and the maximum makes it 0.
    const float total = RevealSeconds + RevealStagger * static_cast<float>(std::max<int>(Hud.size() - 1, 0));
    for (double t = 0; t < total;) {
        t += GetWorld().GetTime().DeltaTime();
        for (std::size_t i = 0; i < Hud.size(); ++i) {
            if (!Hud[i]) continue;
            const float a =
                Engine::Clamp01(static_cast<float>((t - RevealStagger * i) / std::max(RevealSeconds, 0.01f)));
            // A cubic ease-out: halfway through, a = 0.5 gives e = 0.875, so the control is 11.25
            // units below home with a rise of 90.
            const float e = 1 - (1 - a) * (1 - a) * (1 - a);
            Hud[i]->Alpha = e;
            Engine::RectTransformOf(Hud[i]->Owner())
                .SetAnchoredPosition(homes[i] - Engine::Vector2{0, (1 - e) * RevealRise});
        }
        if (t >= total) break;
        co_await Engine::NextFrame{};
    }
    for (std::size_t i = 0; i < Hud.size(); ++i) {
        if (Hud[i]) Engine::RectTransformOf(Hud[i]->Owner()).SetAnchoredPosition(homes[i]);
    }
    // Input is accepted only now, when every control stands at its home.
    SetHud(1, true);
    _revealing = false;
}

// The cover keeps catching input until the last line clears it. Testing the time before dividing
// means a FadeInSeconds of 0 ends at once without a division by zero.
Engine::Routine TitleScreen::FadeIn() {
    for (double t = 0;;) {
        t += GetWorld().GetTime().DeltaTime();
        if (t >= FadeInSeconds) break;
        if (Fade) Fade->Alpha = 1 - Engine::Clamp01(static_cast<float>(t / FadeInSeconds));
        co_await Engine::NextFrame{};
    }
    Cover(0, false);
}

// The scene name is taken by value because the routine outlives the temporary string its callers
// pass. Without a cover the scene loads immediately.
Engine::Routine TitleScreen::LeaveTo(std::string scene) {
    if (Fade) {
        Fade->BlocksRaycasts = true;
        for (double t = 0;;) {
            co_await Engine::NextFrame{};
            t += GetWorld().GetTime().DeltaTime();
            // Fade is tested again after each wait, since it may have gone in between.
            if (Fade) Fade->Alpha = Engine::Clamp01(static_cast<float>(t / LeaveSeconds));
            if (t >= LeaveSeconds) break;
        }
    }
    GetWorld().LoadScene(scene);
}

// A second tap during the fade returns early, so it can neither overwrite the chosen stage nor
// start a second load.
void TitleScreen::Leave(int stage) {
    if (_leaving) return;
    _leaving = true;
    RunStart::At(stage, true);
    StartRoutine(LeaveTo(std::string(AppScenes::Board)));
}

void TitleScreen::Begin() {
    Leave(_career ? _career->HighestStage() : 1);
}

void TitleScreen::BeginFromTheStart() {
    Leave(1);
}

void TitleScreen::BeginTutorial(int lesson) {
    if (_leaving) return;
    _leaving = true;
    // A choice of -1 becomes lesson 0 with the chain on; a choice of 3 plays lesson 3 alone.
    RunStart::BeginTutorial(std::max(lesson, 0), lesson < 0);
    StartRoutine(LeaveTo(std::string(AppScenes::Board)));
}

void TitleScreen::ShowTutorial() {
    if (_leaving || !Tutorial) return;
    // ShowPage hides the lesson menu, so the menu has to be shown after it.
    ShowPage(TitlePage::Play, _tab);
    Tutorial->Show();
}

void TitleScreen::ShowPage(TitlePage page, SkillsTab tab) {
    if (_leaving) return;
    _page = page;
    _tab = tab;
    const auto pageIndex = static_cast<std::size_t>(page);
    if (Bar && pageIndex < BarFaces.size() && BarFaces[pageIndex]) Bar->Sprite = BarFaces[pageIndex];

    if (PlayPage) PlayPage->SetActive(page == TitlePage::Play);
    if (Tutorial) Tutorial->Hide();
    if (RankingsPage) RankingsPage->SetActive(page == TitlePage::Rankings);
    // The ledger is read again at each opening, so runs recorded since the last one appear.
    if (page == TitlePage::Rankings && Rankings) Rankings->Show(RunLedgerStore::Load());
    if (SkillsHeader) SkillsHeader->SetActive(page == TitlePage::Skills);

    // Without a career shown, the screens get one freshly loaded that the title does not keep.
    const std::shared_ptr<Core::Career> career =
        _career ? _career : std::make_shared<Core::Career>(CareerStore::Load());
    // Each screen is shown only for its own tab and hidden otherwise, so the two are not open
    // together.
    if (Skills) {
        if (page == TitlePage::Skills && tab == SkillsTab::Tree) {
            Skills->Show(career);
        } else {
            Skills->Hide();
        }
    }
    if (Rewards) {
        if (page == TitlePage::Skills && tab == SkillsTab::Rewards) {
            Rewards->Show(career);
        } else {
            Rewards->Hide();
        }
    }

    for (std::size_t i = 0; i < TabLabels.size(); ++i)
        ScreenText::Paint(TabLabels[i], i == static_cast<std::size_t>(tab) ? TabOpen : TabIdle);
    for (std::size_t i = 0; i < TabMarkers.size(); ++i) {
        if (TabMarkers[i]) TabMarkers[i]->SetEnabled(i == static_cast<std::size_t>(tab));
    }
}

void TitleScreen::ShowCareer(const Core::Career* career) {
    // Assigned in place, so the screens that share the shown career see the new one.
    if (!career) {
        // Gives up only the title's share; any other holder of the old career keeps it alive.
        _career.reset();
    } else if (!_career) {
        _career = std::make_shared<Core::Career>(*career);
    } else if (career != Shown()) {
        *_career = *career;
    }
    const int stage = _career ? _career->HighestStage() : 1;

    ScreenText::Set(StartLabel, stage > 1 ? "CONTINUE" : "BEGIN");
    ScreenText::Set(StageLine, Awaits(stage));
    if (StartOverButton) StartOverButton->Interactable = stage > 1;
    if (StartOverGroup) StartOverGroup->Alpha = stage > 1 ? 1 : StartOverDimmed;

    if (!TabNotes.empty()) {
        std::string tree;
        // With points earned and 2 spendable the note reads "2 TO PLACE"; with none spendable and
        // 6 spent, "6 PLACED".
        if (!_career || _career->Earned() <= 0) {
            tree = "NO POINTS YET";
        } else if (_career->Spendable() > 0) {
            tree = std::to_string(_career->Spendable()) + " TO PLACE";
        } else {
            tree = std::to_string(_career->Spent()) + " PLACED";
        }
        ScreenText::Set(TabNotes[0], tree);
    }
    if (TabNotes.size() > 1) {
        const auto& all = Core::Challenges::All();
        const auto completed =
            _career ? std::count_if(all.begin(), all.end(),
                                    [&](const Core::Challenge& c) { return _career->Completed(c.Id); })
                    : 0;
        ScreenText::Set(TabNotes[1],
                        std::to_string(completed) + " OF " + std::to_string(all.size()) + " EARNED");
    }
}

void TitleScreen::Update() {
    if (!Art) return;
    // One turn of w takes DriftPeriod. At a quarter, 4.5 of 18 seconds, the scale is 1.015 and a
    // picture 2000 high is shifted by 15. The shift is never more than half the height the scaling
    // adds.
    const double w = Engine::TauDouble * (Now() - _driftStart) / DriftPeriod;
    const float scale = 1 + DriftAmount * static_cast<float>(0.5 - 0.5 * std::cos(w));
    Art->GetTransform().SetLocalScale({scale, scale});
    const float height = Art->Size().y;
    Art->SetAnchoredPosition(
        {_artHome.x, _artHome.y + static_cast<float>(std::sin(w)) * (scale - 1) * height * 0.5f});
}

void TitleScreen::SetHud(float alpha, bool live) {
    for (const auto& group : Hud) {
        if (!group) continue;
        group->Alpha = alpha;
        group->Interactable = live;
        group->BlocksRaycasts = live;
    }
}

void TitleScreen::Cover(float alpha, bool catchesInput) {
    if (!Fade) return;
    Fade->Alpha = alpha;
    Fade->BlocksRaycasts = catchesInput;
}

void TitleScreen::OnDestroy() {
    // Destruction can cut PlayIntro short before its own cleanup, which would leave the error
    // callback pointing at this object.
    TearDownIntro();
}

}  // namespace Ombrel::Game
