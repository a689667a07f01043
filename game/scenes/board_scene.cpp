#include "game/scenes/board_scene.h"

#include <array>
#include <string>

#include "core/boss_script.h"
#include "engine/render/camera.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/board/board_camera.h"
#include "game/board/board_frame.h"
#include "game/board/board_input.h"
#include "game/board/board_veil.h"
#include "game/board/board_view.h"
#include "game/board/camera_shake.h"
#include "game/board/detonation_fx.h"
#include "game/board/hint_glimmer.h"
#include "game/board/shards.h"
#include "game/board/stone_palette.h"
#include "game/board/threat_charge.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "game/flow/audio_bed.h"
#include "game/flow/audio_cues.h"
#include "game/flow/bot_driver.h"
#include "game/flow/game_director.h"
#include "game/flow/music_toggle.h"
#include "game/flow/run_start.h"
#include "game/flow/tutorial_runner.h"
#include "game/hud/attack_orb.h"
#include "game/hud/board_hud.h"
#include "game/hud/board_layout.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/boss_bar.h"
#include "game/hud/boss_cast.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"
#include "game/hud/strike_fx.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_assets.h"
#include "game/scenes/scene_parts.h"
#include "game/screens/button_press.h"
#include "game/screens/pause_screen.h"
#include "game/screens/screen_builders.h"
#include "game/screens/tutorial_panel.h"

namespace Ombrel::Game {
namespace {

using Engine::GameObject;
using Engine::RectLayout;
using Engine::Vector2;

using namespace SceneParts;

// The baked art the scene draws with, each piece optional.
struct Art {
    std::shared_ptr<const StoneCatalog> Stones;
    Engine::Shared<Engine::Sprite> Dot, Glow, BarFrame, Spark;
};

// Nine-slice borders of the HUD's pieces, in the baked pictures' pixels.
constexpr float BarFrameBorder = 14, BarFillBorder = 12, PanelBorder = 40;
// World units by which the plate and the backdrop reach past the strongest shake.
constexpr float ShakeClearance = 0.08f;

// How far past the view the plate and the backdrop must reach for the strongest shake.
float ShakeReach(const CameraShake& shake) {
    return shake.Amplitude + ShakeClearance;
}
// The bar's fill sits this far inside its frame.
constexpr float BarInset = 4;

Engine::Shared<Engine::Sprite> Sliced(SceneAssets& assets, std::string_view name, float border) {
    return assets.Sprite(name, 100, {border, border, border, border});
}

// A framed bar whose fill, anchored at its left, shows a share by its width.
struct BarParts {
    GameObject& Frame;
    GameObject& Fill;
};
BarParts Bar(GameObject& parent, const std::string& name, const Engine::RectLayout& layout, const Art& art,
             Engine::Shared<Engine::Sprite> fillSprite) {
    GameObject& frame = Rect(parent, name, layout);
    Decor(frame, art.BarFrame, Engine::Colour::White(), true);
    const Vector2 inner{layout.SizeDelta.x - 2 * BarInset, layout.SizeDelta.y - 2 * BarInset};
    GameObject& fill = Rect(frame, "Fill", {{0, .5f}, {0, .5f}, {0, .5f}, {BarInset, 0}, inner});
    Decor(fill, std::move(fillSprite), Engine::Colour::White(), true);
    return {frame, fill};
}

// A round button in the top-right corner: its plate takes the touch, its glyph does not.
Engine::Button& CornerButton(GameObject& parent, const std::string& name,
                             const ScreenBuilders::ScreenArt& screenArt, const std::string& glyph) {
    GameObject& object = Rect(parent, name, Centred({100, 100}));
    auto& plate = object.AddComponent<Engine::UiImage>();
    plate.Sprite = screenArt.Button;
    plate.Type = Engine::ImageType::Sliced;
    // The corners drawn smaller, so the round rim stays thin on a small button.
    plate.PixelsPerUnitMultiplier = 1.6f;
    auto& button = object.AddComponent<Engine::Button>();
    ScreenBuilders::GivePress(button, screenArt);
    Words(object, "Glyph", Covering(), 52, Engine::TextAlignment::Centre, true).Text = glyph;
    return button;
}

// The main camera with its fit to the board and its shake.
struct CameraParts {
    Engine::Camera& Camera;
    BoardCamera& Fit;
    CameraShake& Shake;
};

CameraParts BuildCamera(Engine::World& world) {
    GameObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.BackgroundColour = {0.03f, 0.03f, 0.05f, 1};
    auto& fit = eye.AddComponent<BoardCamera>();
    auto& shake = eye.AddComponent<CameraShake>();
    return {camera, fit, shake};
}

struct BoardParts {
    BoardView* View;
    BoardFrame* Frame;
    BoardVeil* Veil;
};

BoardParts BuildBoard(Engine::World& world, const Art& art, SceneAssets& assets, CameraShake& shake) {
    GameObject& board = world.CreateObject(BoardScene::Board);
    auto& view = board.AddComponent<BoardView>();
    view.Catalog = art.Stones;
    view.ChargeRing = assets.Sprite("ring");
    view.StoneFaceShader = assets.Shader("stone_face");

    auto& frame = board.AddComponent<BoardFrame>();
    frame.CellSprite = assets.Sprite("plate", 96, {PlateBorder, PlateBorder, PlateBorder, PlateBorder});
    frame.FrameSprite = frame.CellSprite;
    frame.FrameColour = {0.16f, 0.14f, 0.2f, 0.92f};

    auto& veil = board.AddComponent<BoardVeil>();
    const Engine::Shared<Engine::Sprite> mote = assets.Sprite("mote"), aura = assets.Sprite("aura");
    view.ChargeAura = aura;
    auto& glimmer = board.AddComponent<HintGlimmer>();
    glimmer.MoteSprite = mote;
    glimmer.AuraSprite = aura;

    auto& charge = board.AddComponent<ThreatCharge>();
    charge.Sprite = mote;
    auto& marks = board.AddComponent<ThreatMarks>();
    const auto ring = [&assets](const char* kind) {
        const std::string stem = std::string("ring_") + kind;
        return ThreatMarks::Ring{assets.Sprite(stem + "_empty"), assets.Sprite(stem + "_full")};
    };
    marks.Physical = ring("physical");
    marks.Arcane = ring("arcane");
    marks.Infection = ring("infection");
    marks.RingShader = assets.Shader("threat_ring");
    marks.Charge = &charge;
    marks.LevelChip = assets.Sprite("chip");
    marks.Frost = assets.Sprite("frost");
    marks.Void = assets.Sprite("void");
    marks.Corruption = assets.Sprite("rot");
    marks.CorruptionBound = assets.Sprite("rot_bound");

    auto& threads = board.AddComponent<WeaveThreads>();
    threads.ThreadSprite = assets.Sprite("thread");
    threads.MoteSprite = mote;
    threads.AuraSprite = aura;

    auto& blasts = board.AddComponent<DetonationFx>();
    blasts.Flash = assets.Sprite("flash");
    blasts.Beam = assets.Sprite("beam");
    blasts.Shake = &shake;
    auto& shards = board.AddComponent<Shards>();
    for (int kind = 0; kind < 4; ++kind)
        shards.Sprites.push_back(assets.Sprite("shard_" + std::to_string(kind), 32));
    return {&view, &frame, &veil};
}

// The five vessels across the bottom panel, with the player's health above them.
struct BaseParts {
    GameObject* Base;
    Engine::RectTransform* PlayerBar;
    Engine::RectTransform* PlayerFill;
    Engine::Label* PlayerValue;
};

BaseParts BuildBase(GameObject& hud, const Art& art, SceneAssets& assets, BoardHud& readouts) {
    constexpr float Height = 400;
    // The panel's picture spans the whole width, however wide the canvas grows; the vessels keep to the
    // middle on the base itself.
    GameObject& plate = Rect(hud, "BasePlate", {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, Height}});
    Decor(plate, Sliced(assets, "hud_base_panel", PanelBorder), Engine::Colour::White(), true);
    GameObject& base = Rect(hud, "Base", At({.5f, 0}, {.5f, .5f}, {0, Height / 2}, {Reference.x, Height}));

    const auto [bar, fill] = Bar(base, "PlayerBar", At({.5f, 1}, {.5f, 1}, {0, -30}, {900, 34}), art,
                                 Sliced(assets, "hud_bar_fill_player", BarFillBorder));
    Engine::Label& value = Words(bar, "Value", Covering(), 26, Engine::TextAlignment::Centre, true);
    const Engine::Shared<Engine::Sprite> vesselFill = assets.Sprite("vessel_fill");

    constexpr float Slot = 200;
    for (int i = 0; i < Core::StoneTypes::Count; ++i) {
        const Core::StoneType type = Core::StoneTypes::All[static_cast<std::size_t>(i)];
        const Engine::Colour accent = AccentOf(art.Stones.get(), type);
        const float x = (static_cast<float>(i) - 2) * Slot;
        GameObject& slot =
            Rect(base, "Vessel" + std::to_string(i), At({.5f, 0}, {.5f, .5f}, {x, 210}, {176, 176}));
        auto& glow = Decor(Rect(slot, "Glow", Centred({176, 176})), art.Glow, accent.WithAlpha(0.5f));
        // The level shows through the plate's window, so the fill is drawn under it.
        auto& fillImage = Decor(Rect(slot, "Fill", Centred({136, 136})), vesselFill, accent);
        fillImage.Type = Engine::ImageType::Filled;
        fillImage.FillMethod = Engine::FillMethod::Vertical;
        fillImage.FillAmount = 0;
        // The plate is what a finger presses: the vessel on its parent takes the touch. Its silhouette is
        // the pool's own, so an empty vessel still says which pool it is.
        const std::string stem =
            "vessel_" + std::string(StonePalette[static_cast<std::size_t>(i)].Name) + "_";
        GameObject& plateObject = Rect(slot, "Plate", Centred({170, 170}));
        auto& vesselPlate = plateObject.AddComponent<Engine::UiImage>();
        vesselPlate.Sprite = assets.Sprite(stem + "idle");
        auto& drain = Decor(Rect(slot, "Drain", Centred({120, 120})), nullptr, Engine::Colour::Clear());
        // The drain's rune empties round the clock as the drain runs out.
        drain.Type = Engine::ImageType::Filled;

        auto& vessel = slot.AddComponent<PoolVessel>();
        // Pressed in like every button, over the vessel's own pulse of its plate.
        slot.AddComponent<ButtonPress>();
        vessel.Accent = accent;
        vessel.Plate = &vesselPlate;
        vessel.Fill = &fillImage;
        vessel.Glow = &glow;
        vessel.DrainMark = &drain;
        vessel.IdlePlate = vesselPlate.Sprite;
        vessel.ChargingPlate = assets.Sprite(stem + "charging");
        vessel.ReadyPlate = assets.Sprite(stem + "ready");
        vessel.FillAlpha = 0.55f;
        vessel.MoteSprite = art.Spark;
        readouts.PoolVessels.push_back(&vessel);
        Engine::Label& amount =
            Words(base, "Value" + std::to_string(i), At({.5f, 0}, {.5f, .5f}, {x, 80}, {180, 60}), 34,
                  Engine::TextAlignment::Centre, true);
        readouts.PoolValues.push_back(&amount);
    }
    return {&base, &Engine::RectTransformOf(bar), &Engine::RectTransformOf(fill), &value};
}

// Sound cue slots and the baked files that fill them.
using CueSlot = Engine::Shared<Engine::AudioClip> AudioCues::*;
struct CueFile {
    CueSlot Slot;
    const char* Name;
};
constexpr std::array<CueFile, 32> CueFiles{{
    {&AudioCues::StoneMoved, "stone_moved"},
    {&AudioCues::MoveRefused, "move_refused"},
    {&AudioCues::PatternBound, "pattern_bound"},
    {&AudioCues::PatternResolved, "pattern_resolved"},
    {&AudioCues::SpecialForged, "special_forged"},
    {&AudioCues::ComboDetonate, "combo_detonate"},
    {&AudioCues::Cascade, "cascade"},
    {&AudioCues::Reshuffle, "reshuffle"},
    {&AudioCues::UnlockTick, "unlock_tick"},
    {&AudioCues::QuickTelegraph, "quick_telegraph"},
    {&AudioCues::HeavyTelegraph, "heavy_telegraph"},
    {&AudioCues::PreImpactQuick, "pre_impact_quick"},
    {&AudioCues::PreImpactHeavy, "pre_impact_heavy"},
    {&AudioCues::ThreatPlaced, "threat_placed"},
    {&AudioCues::ThreatAnswered, "threat_answered"},
    {&AudioCues::CorruptedStone, "corrupted_stone"},
    {&AudioCues::BossSpawn, "boss_spawn"},
    {&AudioCues::BossDefeated, "boss_defeated"},
    {&AudioCues::StageTransition, "stage_transition"},
    {&AudioCues::AttackFired, "attack_fired"},
    {&AudioCues::AttackLanded, "attack_landed"},
    {&AudioCues::CastMomentum, "cast_momentum"},
    {&AudioCues::CastGuard, "cast_guard"},
    {&AudioCues::CastEssence, "cast_essence"},
    {&AudioCues::CastMana, "cast_mana"},
    {&AudioCues::CastResonance, "cast_resonance"},
    {&AudioCues::PoolIgnite, "pool_ignite"},
    {&AudioCues::PoolGather, "pool_gather"},
    {&AudioCues::StrikeSlash, "strike_slash"},
    {&AudioCues::StrikeLightning, "strike_lightning"},
    {&AudioCues::Heal, "heal"},
    {&AudioCues::PlayerDeath, "player_death"},
}};

AudioCues& BuildSound(Engine::World& world, SceneAssets& assets) {
    BuildMusic(world, assets, AudioBed::Piece::Board);

    auto& cues = world.CreateObject("Cues").AddComponent<AudioCues>();
    for (const CueFile& cue : CueFiles) cues.*cue.Slot = assets.Sound(cue.Name);
    return cues;
}

// The board fills the camera's view above the base panel, and the plate reaches past the strongest shake.
void FitCamera(const CameraParts& eye, const BoardParts& board) {
    eye.Fit.Board = board.View;
    // The frame's plate and the stones' overhang fit on the screen too, clear of the HUD's base panel.
    eye.Fit.PaddingCells = board.Frame->FramePadding;
    // The plate and the backdrop reach past the view further than the strongest shake moves it.
    board.Frame->BleedMargin = ShakeReach(eye.Shake);
}

BoardInput& BuildInput(Engine::World& world, const CameraParts& eye, const BoardParts& board) {
    auto& input = world.CreateObject("Input").AddComponent<BoardInput>();
    input.Board = board.View;
    input.WorldCamera = &eye.Camera;
    return input;
}

BossBackdrop& BuildBackdrop(Engine::World& world, const CameraParts& eye) {
    auto& backdrop = world.CreateObject("Backdrop").AddComponent<BossBackdrop>();
    backdrop.Overscan = ShakeReach(eye.Shake);
    return backdrop;
}

std::vector<BossLook> BossLooks(SceneAssets& assets) {
    std::vector<BossLook> bosses;
    for (int stage = 1; stage <= Core::BossScript::Stages; ++stage) bosses.push_back(assets.Look(stage));
    return bosses;
}

// The HUD's object with the components that read and place everything on it.
struct HudRoot {
    GameObject& Object;
    Engine::CanvasGroup& Group;
    BoardHud& Readouts;
    BoardLayout& Layout;
};

// One screen-covering canvas whose rectangle the layout measures against the camera's view.
HudRoot BuildHudRoot(Engine::World& world, const Art& art, SceneAssets& assets, const CameraParts& eye,
                     BossBackdrop& backdrop) {
    GameObject& hud = world.CreateObject(BoardScene::Hud);
    auto& canvas = hud.AddComponent<Engine::Canvas>();
    canvas.Scaler = Scaling;
    auto& group = hud.AddComponent<Engine::CanvasGroup>();
    auto& readouts = hud.AddComponent<BoardHud>();
    readouts.Catalog = art.Stones;
    readouts.ThreatAnsweredCue = assets.Sound("threat_answered");
    readouts.PatternResolvedCue = assets.Sound("pattern_resolved");
    auto& layout = hud.AddComponent<BoardLayout>();
    layout.Fit = &eye.Fit;
    layout.Backdrop = &backdrop;
    // The HUD draws over the world, so a board tucked under the base panel would hide its bottom row.
    layout.BaseOverlap = 0;
    return {hud, group, readouts, layout};
}

// The rows at the top: the boss's name, its bar, and the readout row under the bar.
struct TopRows {
    Engine::Label& BossName;
    GameObject& BossBar;
    GameObject& BossFill;
    Engine::Label& BossValue;
    Engine::Label& Blocks;
    GameObject& Readout;
};

// Stacked from the top by the layout, narrow enough to leave the top-right corner to its buttons.
TopRows BuildTopRows(const HudRoot& hud, const Art& art, SceneAssets& assets) {
    constexpr float BarWidth = 580;
    constexpr float ReadoutWidth = 1000;
    Engine::Label& bossName =
        Words(hud.Object, "BossName", Centred({BarWidth, 70}), 50, Engine::TextAlignment::Centre, true);
    const auto [bossBar, bossFill] = Bar(hud.Object, "BossBar", Centred({BarWidth, 44}), art,
                                         Sliced(assets, "hud_bar_fill_boss", BarFillBorder));
    // One row under the bar: the damage (or score) at the left, the boss's waves and health in the middle,
    // the weave count at the right, each in its own stretch, so the longest of each ("SCORE 99999",
    // "WAVE 9  ·  999 / 999") still leaves a gap to the next.
    Engine::Label& bossValue =
        Words(hud.Object, "BossValue", Centred({ReadoutWidth * .44f, 50}), 32, Engine::TextAlignment::Centre);
    Engine::Label& blocks = Words(bossBar, "Blocks", At({1, .5f}, {1, .5f}, {-8, 0}, {240, 34}), 24,
                                  Engine::TextAlignment::Right, true);
    GameObject& readout = Rect(hud.Object, "Readout", Centred({ReadoutWidth, 50}));
    hud.Readouts.DamageLabel = &Words(readout, "DamageLabel", {{0, 0}, {.13f, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
                                      28, Engine::TextAlignment::Left);
    hud.Readouts.DamageValue = &Words(readout, "Damage", {{.13f, 0}, {.28f, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
                                      32, Engine::TextAlignment::Left, true);
    hud.Readouts.WeaveValue = &Words(readout, "Weave", {{.8f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, 32,
                                     Engine::TextAlignment::Right, true);
    return {bossName, bossBar, bossFill, bossValue, blocks, readout};
}

// The boss's telegraph: a rune per affliction family, lit as the cast comes.
BossCast& BuildCast(const HudRoot& hud, const Art& art, SceneAssets& assets, const BoardParts& board) {
    GameObject& object = Rect(hud.Object, "Cast", Centred({720, 170}));
    auto& cast = object.AddComponent<BossCast>();
    const std::array<std::pair<BossCast::Rune*, const char*>, 7> runes{{{&cast.Physical, "physical"},
                                                                        {&cast.Arcane, "arcane"},
                                                                        {&cast.Infection, "infection"},
                                                                        {&cast.Frost, "frost"},
                                                                        {&cast.Void, "void"},
                                                                        {&cast.Weaken, "weaken"},
                                                                        {&cast.Drain, "drain"}}};
    for (const auto& [rune, family] : runes) {
        const std::string stem = std::string("cast_") + family;
        *rune = {assets.Sprite(stem), assets.Sprite(stem + "_lit")};
    }
    cast.Catalog = art.Stones;
    cast.Board = board.View;
    cast.Marks = board.View->GetComponent<ThreatMarks>();
    return cast;
}

// The bar's reader: the boss's rows at the top, the player's health on the base, and the tell's line.
BossBar& BuildBossBar(const HudRoot& hud, const TopRows& top, const BaseParts& base) {
    Engine::Label& tell = Words(hud.Object, "Tell", Centred({1000, 60}), 34, Engine::TextAlignment::Centre);
    auto& bar = hud.Object.AddComponent<BossBar>();
    bar.BossName = &top.BossName;
    bar.BossValue = &top.BossValue;
    bar.Blocks = &top.Blocks;
    bar.Tell = &tell;
    bar.BossFill = &Engine::RectTransformOf(top.BossFill);
    bar.PlayerFill = base.PlayerFill;
    bar.PlayerValue = base.PlayerValue;
    return bar;
}

// The pause and music buttons in the top-right corner.
struct CornerButtons {
    Engine::Button& Pause;
    Engine::Button& Music;
};

CornerButtons BuildCornerButtons(const HudRoot& hud, const ScreenBuilders::ScreenArt& screenArt) {
    Engine::Button& pause = CornerButton(hud.Object, "PauseButton", screenArt, "II");
    Engine::Button& music = CornerButton(hud.Object, "MusicButton", screenArt, "\xE2\x99\xAA");
    auto& toggle = music.Owner().AddComponent<MusicToggle>();
    toggle.Icon = music.GetComponent<Engine::UiImage>();
    return {pause, music};
}

// Just above the board's top edge: the orb, which fires at the boss's bar.
AttackOrb& BuildOrb(const HudRoot& hud, const Art& art, SceneAssets& assets, const TopRows& top,
                    CameraShake& shake) {
    GameObject& object = Rect(hud.Object, "Orb", Centred({150, 150}));
    auto& face = Decor(Rect(object, "Face", Centred({130, 130})), assets.Sprite("orb_standby"),
                       Engine::Colour::White());
    auto& orb = object.AddComponent<AttackOrb>();
    orb.Face = &face;
    orb.Target = &Engine::RectTransformOf(top.BossBar);
    orb.Standby = face.Sprite;
    orb.Physical = assets.Sprite("orb_physical");
    orb.PhysicalMana = assets.Sprite("orb_mana");
    orb.PhysicalResonance = assets.Sprite("orb_resonance");
    orb.PhysicalManaResonance = assets.Sprite("orb_mana_resonance");
    orb.SparkSprite = art.Spark;
    orb.FlashSprite = assets.Sprite("orb_flash");
    orb.Shake = &shake;
    return orb;
}

// The weave's countdown beside the orb; it never takes a touch.
GameObject& BuildTimer(const HudRoot& hud) {
    GameObject& timer = Rect(hud.Object, "Timer", At({0, 0}, {0, .5f}, {0, 0}, {300, 80}));
    auto& group = timer.AddComponent<Engine::CanvasGroup>();
    group.BlocksRaycasts = false;
    hud.Readouts.TimerText = &Words(timer, "Text", Covering(), 56, Engine::TextAlignment::Left, true);
    hud.Readouts.TimerGroup = &group;
    return timer;
}

// The callout with the anchor the board's strikes aim at.
struct CalloutParts {
    Game::Callout& Callout;
    GameObject& BoardAnchor;
};

// Halfway up the board; the board's strikes aim at its centre.
CalloutParts BuildCallout(const HudRoot& hud) {
    GameObject& object = Rect(hud.Object, "Callout", Centred({1040, 260}));
    auto& text = object.AddComponent<Engine::Label>();
    text.FontSize = 84;
    text.Style = Engine::FontStyle::Bold;
    text.Alignment = Engine::TextAlignment::Centre;
    text.Vertical = Engine::TextVerticalAlignment::Middle;
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    group.BlocksRaycasts = false;
    auto& callout = object.AddComponent<Callout>();
    callout.Text = &text;
    callout.Group = &group;
    return {callout, Rect(object, "BoardAnchor", Centred({200, 200}))};
}

// The strikes and the energy motes, over everything else on the HUD.
struct HudEffects {
    StrikeFx& Strikes;
    EnergyMotes& Motes;
};

HudEffects BuildHudEffects(const HudRoot& hud, const Art& art, SceneAssets& assets) {
    auto& strikes = Rect(hud.Object, "Strikes", Covering()).AddComponent<StrikeFx>();
    strikes.GlowSprite = assets.Sprite("strike_glow");
    strikes.OrbSprite = assets.Sprite("strike_orb");
    strikes.StreakSprite = assets.Sprite("strike_streak");
    strikes.FlashSprite = assets.Sprite("strike_flash");
    auto& motes = Rect(hud.Object, "EnergyMotes", Covering()).AddComponent<EnergyMotes>();
    motes.MoteSprite = art.Dot;
    motes.TrailSprite = art.Dot;
    return {strikes, motes};
}

// What the director takes from the HUD.
struct HudParts {
    Engine::CanvasGroup& Group;
    BoardHud& Readouts;
    BossBar& Bar;
    BossCast& Cast;
    AttackOrb& Orb;
    Engine::Button& PauseButton;
    Game::Callout& Callout;
    StrikeFx& Strikes;
    EnergyMotes& Motes;
    Engine::RectTransform& BossAnchor;
    Engine::RectTransform& BoardAnchor;
};

// The HUD's pieces in drawing order, each then handed to the layout that places them.
HudParts BuildHud(Engine::World& world, const Art& art, const ScreenBuilders::ScreenArt& screenArt,
                  SceneAssets& assets, const CameraParts& eye, const BoardParts& board,
                  BossBackdrop& backdrop) {
    const HudRoot hud = BuildHudRoot(world, art, assets, eye, backdrop);
    const BaseParts base = BuildBase(hud.Object, art, assets, hud.Readouts);
    hud.Readouts.PlayerBar = base.PlayerBar;
    const TopRows top = BuildTopRows(hud, art, assets);
    BossCast& cast = BuildCast(hud, art, assets, board);
    BossBar& bar = BuildBossBar(hud, top, base);
    const CornerButtons buttons = BuildCornerButtons(hud, screenArt);
    AttackOrb& orb = BuildOrb(hud, art, assets, top, eye.Shake);
    GameObject& timer = BuildTimer(hud);
    const CalloutParts callout = BuildCallout(hud);
    const HudEffects effects = BuildHudEffects(hud, art, assets);
    cast.Motes = &effects.Motes;

    BoardLayout& layout = hud.Layout;
    layout.Base = &Engine::RectTransformOf(*base.Base);
    layout.AttackOrb = &Engine::RectTransformOf(orb.Owner());
    layout.Timer = &Engine::RectTransformOf(timer);
    layout.Callout = &Engine::RectTransformOf(callout.Callout.Owner());
    layout.Cast = &Engine::RectTransformOf(cast.Owner());
    layout.BossName = &top.BossName.GetRectTransform();
    layout.BossBar = &Engine::RectTransformOf(top.BossBar);
    layout.BossValue = &top.BossValue.GetRectTransform();
    layout.Readout = &Engine::RectTransformOf(top.Readout);
    layout.Tell = &bar.Tell->GetRectTransform();
    layout.MenuButton = &Engine::RectTransformOf(buttons.Pause.Owner());
    layout.MusicButton = &Engine::RectTransformOf(buttons.Music.Owner());
    return {hud.Group,
            hud.Readouts,
            bar,
            cast,
            orb,
            buttons.Pause,
            callout.Callout,
            effects.Strikes,
            effects.Motes,
            Engine::RectTransformOf(top.BossBar),
            Engine::RectTransformOf(callout.BoardAnchor)};
}

// Over the HUD: the entrance's cover, then the pause screen and the lesson panel.
struct OverlayParts {
    Engine::CanvasGroup& Fade;
    PauseScreen& Pause;
    TutorialPanel& Panel;
};

OverlayParts BuildOverlay(Engine::World& world, const ScreenBuilders::ScreenArt& screenArt) {
    GameObject& overlay = world.CreateObject(BoardScene::Overlay);
    auto& canvas = overlay.AddComponent<Engine::Canvas>();
    canvas.Scaler = Scaling;
    canvas.SortingOrder = 10;
    GameObject& cover = Rect(overlay, "Fade", Covering());
    Decor(cover, nullptr, Engine::Colour::Black());
    auto& fade = cover.AddComponent<Engine::CanvasGroup>();
    fade.Alpha = 0;
    fade.BlocksRaycasts = false;
    PauseScreen& pause = ScreenBuilders::BuildPause(overlay, screenArt);
    pause.Confirm = &ScreenBuilders::BuildConfirm(overlay, screenArt);
    pause.Left.Add([&pause] { pause.GetWorld().LoadScene(AppScenes::Title); });
    TutorialPanel& panel = ScreenBuilders::BuildTutorialPanel(overlay, screenArt);
    return {fade, pause, panel};
}

// Everything the director plays through, from the scene's parts and its settings.
struct DirectorWiring {
    const CameraParts& Eye;
    const BoardParts& Board;
    BoardInput& Input;
    BossBackdrop& Backdrop;
    std::vector<BossLook> Bosses;
    const HudParts& Hud;
    const OverlayParts& Overlay;
    AudioCues& Cues;
};

GameDirector& BuildDirector(Engine::World& world, SceneAssets& assets, DirectorWiring parts) {
    auto& director = world.CreateObject(BoardScene::Director).AddComponent<GameDirector>();
    director.Board = parts.Board.View;
    director.Frame = parts.Board.Frame;
    director.Input = &parts.Input;
    director.Hud = &parts.Hud.Readouts;
    director.CameraFit = &parts.Eye.Fit;
    director.Boss = &parts.Hud.Bar;
    director.Backdrop = &parts.Backdrop;
    director.Cast = &parts.Hud.Cast;
    director.Callout = &parts.Hud.Callout;
    director.Strikes = &parts.Hud.Strikes;
    director.BossAnchor = &parts.Hud.BossAnchor;
    director.BoardAnchor = &parts.Hud.BoardAnchor;
    director.Pause = &parts.Overlay.Pause;
    director.PauseButton = &parts.Hud.PauseButton;
    director.Veil = parts.Board.Veil;
    director.Bosses = std::move(parts.Bosses);
    director.Arena = assets.ArenaStill();
    director.HudGroup = &parts.Hud.Group;
    director.Fade = &parts.Overlay.Fade;
    director.Shake = &parts.Eye.Shake;
    director.Motes = &parts.Hud.Motes;
    director.Orb = &parts.Hud.Orb;
    director.Audio = &parts.Cues;
    director.DrainRune = assets.Sprite("drain_rune");
    director.FixedSeed = world.Setting(GameSetup::SeedSetting).value_or("");
    director.FightBoss = !world.Setting(GameSetup::NoBossesSetting);
    return director;
}

// The lessons' runner, and the bot when the launch asks for it: both drive the director.
void BuildDrivers(Engine::World& world, GameDirector& director, TutorialPanel& panel) {
    auto& runner = world.CreateObject("Tutorial").AddComponent<TutorialRunner>();
    runner.Director = &director;
    runner.Panel = &panel;
    if (world.Setting(GameSetup::BotSetting))
        world.CreateObject("Bot").AddComponent<BotDriver>().Director = &director;
}

}  // namespace

void BoardScene::Build(Engine::World& world) {
    SceneAssets& assets = SceneAssets::Of(world);
    const ScreenBuilders::ScreenArt screenArt = ScreenArtOf(assets);
    const Art art{assets.Stones(), assets.Sprite("dot"), screenArt.Glow,
                  Sliced(assets, "hud_bar_frame", BarFrameBorder), assets.Sprite("spark")};

    const CameraParts eye = BuildCamera(world);
    const BoardParts board = BuildBoard(world, art, assets, eye.Shake);
    FitCamera(eye, board);
    BoardInput& input = BuildInput(world, eye, board);
    BossBackdrop& backdrop = BuildBackdrop(world, eye);
    std::vector<BossLook> bosses = BossLooks(assets);
    const HudParts hud = BuildHud(world, art, screenArt, assets, eye, board, backdrop);
    const OverlayParts overlay = BuildOverlay(world, screenArt);
    AudioCues& cues = BuildSound(world, assets);
    GameDirector& director =
        BuildDirector(world, assets, {eye, board, input, backdrop, std::move(bosses), hud, overlay, cues});
    BuildDrivers(world, director, overlay.Panel);
}

}  // namespace Ombrel::Game
