/*
 * Builds the whole HUD in one constructor and keeps plain pointers to its parts, so a test can
 * drive or inspect them. The board and its camera come first, then the canvas with its full-screen
 * root, then BuildBase, BuildTop and BuildOrb, and last the effect layers. The three build steps
 * share the Hud, Layout and Cast fields, and BuildTop also picks up the player's fill and value
 * that BuildBase made, so their order is fixed. Small helpers (Piece, Picture, Text, Bar, Button)
 * make the rectangles, images and labels, and the steps hand the addresses to the layout and the
 * HUD components.
 */
#pragma once
// The board screen's HUD built the way a scene would build it, with the baked art: the layout on a
// full-screen rectangle of a canvas scaled for 1080 × 1920, the base panel with the five vessels,
// their values and the player's bar, the boss bar, readouts, cast runes and tell at the top, the
// attack orb with the countdown, the callout's place, the top-right buttons and the strike and
// mote layers over everything, around an empty 6 × 6 board fitted by the board camera. Needs a
// GL context (the art is loaded into textures).

#include <memory>
#include <string>

#include "core/board.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/board/board_camera.h"
#include "game/board/board_view.h"
#include "game/board/stone_catalog.h"
#include "game/hud/attack_orb.h"
#include "game/hud/board_hud.h"
#include "game/hud/board_layout.h"
#include "game/hud/boss_bar.h"
#include "game/hud/boss_cast.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"
#include "game/hud/strike_fx.h"

namespace Ombrel::Game::Testing {

// Takes the bare file name, without folder or extension, and uses it as the sprite's name too. One
// border width serves all four sides; it is left at 0 for art that is not cut into slices.
inline Engine::Shared<Engine::Sprite> HudArt(const std::string& name, float border = 0) {
    const std::string path = std::string(OMBREL_ASSET_DIR) + "/sprites/" + name + ".png";
    return Engine::Sprite::Whole(Engine::Texture::Load(path), 100, {border, border, border, border}, name);
}

// The accents the stones use, each pool's own.
inline std::shared_ptr<StoneCatalog> AccentCatalog() {
    // Looked up through StoneTypes::IndexOf, so the rows must stay in that order, and a new stone
    // type needs a row here before the loop below may reach it.
    const Engine::Colour accents[] = {{0.91f, 0.27f, 0.22f, 1},
                                      {0.26f, 0.55f, 0.96f, 1},
                                      {0.32f, 0.80f, 0.40f, 1},
                                      {0.70f, 0.42f, 0.96f, 1},
                                      {0.96f, 0.76f, 0.26f, 1}};
    StoneCatalog::Classes_t classes;
    for (Core::StoneType type : Core::StoneTypes::All) {
        StoneClassArt art;
        art.Type = type;
        art.Accent = accents[Core::StoneTypes::IndexOf(type)];
        classes.push_back(art);
    }
    // One catalogue is shared by the board view, the HUD and the boss cast, so an accent changed
    // in it changes for all three.
    auto catalog = std::make_shared<StoneCatalog>();
    catalog->SetClasses(std::move(classes));
    return catalog;
}

// Owns none of the objects it points to: they belong to the world passed in, which must outlive
// every use of the rig.
struct HudRig {
    static constexpr Engine::Colour Parchment{0.96f, 0.91f, 0.80f, 1};

    explicit HudRig(Engine::World& world) : World(world) {
        // The scope lasts until the constructor returns, so even the cast's wiring in the last
        // lines still happens inside it.
        Engine::World::BuildScope scope(world);
        Catalog = AccentCatalog();
        Engine::GameObject& board = world.CreateObject("Board");
        View = &board.AddComponent<BoardView>();
        View->Catalog = Catalog;
        View->Build(Core::Board(6, 6));
        Engine::GameObject& eye = world.CreateObject("Eye");
        eye.GetTransform().SetLocalPosition({0, 0, -10});
        eye.AddComponent<Engine::Camera>();
        Fitter = &eye.AddComponent<BoardCamera>();
        Fitter->Board = View;

        Engine::GameObject& canvas = world.CreateObject("Canvas");
        Canvas = &canvas.AddComponent<Engine::Canvas>();
        Canvas->Scaler = {{1080, 1920}, 0.5f};
        Root = &canvas.CreateChild("Hud");
        Root->AddComponent<Engine::RectTransform>().Stretch();  // the whole screen: the layout needs it
        Layout = &Root->AddComponent<BoardLayout>();
        Layout->Fit = Fitter;

        // BuildBase has to run first. It creates Hud, which the other two steps write through, and
        // PlayerFill and PlayerValue, which BuildTop copies into the boss bar; run earlier,
        // BuildTop would go through a null Hud and copy null pointers.
        BuildBase();
        BuildTop();
        BuildOrb();
        // Only the size is chosen here. The callout and both buttons start at the root's centre,
        // and the layout is given their addresses.
        Layout->Callout = &Piece(*Root, "Callout", {900, 200});
        Layout->MenuButton = &Button("Menu");
        Layout->MusicButton = &Button("Music");

        // Made after the other children of Root, to keep the layers' place over them. Strikes is a
        // child of Layers in turn, so switching Layers off takes the strikes with it.
        Engine::GameObject& layers = Root->CreateChild("Layers");
        layers.AddComponent<Engine::RectTransform>().Stretch();
        Motes = &layers.AddComponent<EnergyMotes>();
        Motes->MoteSprite = HudArt("spark");
        Motes->TrailSprite = HudArt("strike_glow");
        Engine::GameObject& strikes = layers.CreateChild("Strikes");
        strikes.AddComponent<Engine::RectTransform>().Stretch();
        Strikes = &strikes.AddComponent<StrikeFx>();
        Strikes->GlowSprite = HudArt("strike_glow");
        Strikes->OrbSprite = HudArt("strike_orb");
        Strikes->StreakSprite = HudArt("strike_streak");
        Strikes->FlashSprite = HudArt("strike_flash");
        // The cast was created in BuildTop, before the mote layer existed, so this link can't be
        // made any earlier than here.
        Cast->Motes = Motes;
        Cast->Board = View;
        Cast->Catalog = Catalog;
    }

    // A child rectangle centred in its parent.
    static Engine::RectTransform& Piece(Engine::GameObject& parent, const std::string& name,
                                        Engine::Vector2 size, Engine::Vector2 at = {}) {
        // No anchors are set, so the centring rests on the defaults of a new RectTransform, and
        // `at` is the offset from there. Changing those defaults would move nearly everything in
        // the rig.
        auto& rect = parent.CreateChild(name).AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    // The rig's images are all made here, on the rectangle's own object, and start out sliced and
    // ignored by raycasts. A caller that needs something else changes the returned image, as the
    // vessel fills do with their type.
    static Engine::UiImage& Picture(Engine::RectTransform& rect, Engine::Shared<Engine::Sprite> sprite) {
        auto& image = rect.Owner().AddComponent<Engine::UiImage>();
        image.Sprite = std::move(sprite);
        image.Type = Engine::ImageType::Sliced;
        image.RaycastTarget = false;
        return image;
    }
    // Puts the label on the rectangle's own object, so the rectangle's size is the room the text
    // has. With Wrap off a long text stays on one line. Bold is the default here; the tell line
    // sets its own style afterwards.
    static Engine::Label& Text(Engine::RectTransform& rect, const std::string& text, float size,
                               Engine::TextAlignment alignment = Engine::TextAlignment::Centre) {
        auto& label = rect.Owner().AddComponent<Engine::Label>();
        label.Text = text;
        label.FontSize = size;
        label.Style = Engine::FontStyle::Bold;
        label.Alignment = alignment;
        label.Vertical = Engine::TextVerticalAlignment::Middle;
        label.Wrap = false;
        label.Colour = Parchment;
        return label;
    }
    // A bar: its sliced frame, and a fill anchored at the left that shrinks toward it.
    Engine::RectTransform& Bar(Engine::GameObject& parent, const std::string& name, Engine::Vector2 size,
                               const std::string& fill, Engine::Vector2 at = {}) {
        // The caller gets the fill back, not the frame, because the fill is what changes with the
        // health. The frame is reached from it through ParentRect().
        Engine::RectTransform& frame = Piece(parent, name, size, at);
        Picture(frame, HudArt("hud_bar_frame", 14));
        auto& inner = frame.Owner().CreateChild("Fill").AddComponent<Engine::RectTransform>();
        // Anchors and pivot all sit at the middle of the frame's left edge, so a change of width
        // moves only the right end. The fill keeps 4 units clear on each side: a 900 × 34 frame
        // gets an 892 × 26 fill, running from 4 to 896.
        inner.SetLayout({{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {size.x - 8, size.y - 8}});
        Picture(inner, HudArt(fill, 12));
        return inner;
    }
    // Only a rectangle with a picture: no click handler is attached.
    Engine::RectTransform& Button(const std::string& name) {
        Engine::RectTransform& rect = Piece(*Root, name, {84, 84});
        Picture(rect, HudArt("button", 32)).PixelsPerUnitMultiplier = 1.6f;
        return rect;
    }

    // Leaves Hud, PlayerFill and PlayerValue set for the later steps.
    void BuildBase() {
        Engine::RectTransform& base = Piece(*Root, "Base", {960, 380});
        Picture(base, HudArt("hud_base_panel", 40));
        Layout->Base = &base;
        // The component sits on Root and not on the base panel, because the timer and the readout
        // it also refers to are outside that panel.
        Hud = &Root->AddComponent<BoardHud>();
        Hud->Catalog = Catalog;
        // In the order of StoneTypes::All: the same index picks the art here and the accent below,
        // so a swap would give a vessel another pool's colour.
        const char* names[] = {"attack", "defense", "vitality", "arcane", "rune"};
        for (int i = 0; i < 5; ++i) {
            // Centres run -372, -186, 0, 186, 372. Slots 170 wide leave gaps of 16, and the
            // outermost edges at ±457 stay inside the 960 panel's ±480.
            const float x = -372.0f + 186.0f * static_cast<float>(i);
            Engine::RectTransform& slot = Piece(base.Owner(), "Vessel", {170, 170}, {x, -10});
            Engine::RectTransform& fill = Piece(slot.Owner(), "Fill", {136, 136});
            Engine::UiImage& fillImage = Picture(fill, HudArt("vessel_fill"));
            // Picture made the image sliced; a vessel needs the filled type, since its level is
            // shown through the fill amount, rising from the bottom.
            fillImage.Type = Engine::ImageType::Filled;
            fillImage.FillMethod = Engine::FillMethod::Vertical;
            Engine::RectTransform& plate = Piece(slot.Owner(), "Plate", {170, 170});
            Engine::UiImage& plateImage = Picture(plate, HudArt(std::string("vessel_") + names[i] + "_idle"));
            auto& vessel = slot.Owner().AddComponent<PoolVessel>();
            vessel.Plate = plateImage;
            vessel.Fill = fillImage;
            // Reuses the sprite the plate was just given, so the idle art isn't asked for twice.
            // No triggered plate is set, so a triggered vessel shows the ready one.
            vessel.IdlePlate = plateImage.Sprite;
            vessel.ChargingPlate = HudArt(std::string("vessel_") + names[i] + "_charging");
            vessel.ReadyPlate = HudArt(std::string("vessel_") + names[i] + "_ready");
            vessel.MoteSprite = HudArt("spark");
            vessel.Accent = Catalog->Accent(Core::StoneTypes::All[static_cast<std::size_t>(i)]);
            vessel.FillAlpha = 0.55f;
            // Vessel and value are added in the same pass, so one index means the same pool in
            // both lists. The value hangs on the panel, below the slot: the slot ends at y -95 and
            // the value begins at -110.
            Hud->PoolVessels.push_back(vessel);
            Hud->PoolValues.push_back(Text(Piece(base.Owner(), "Value", {150, 50}, {x, -135}), "0", 40));
        }
        // The player's health along the panel's top edge.
        Engine::RectTransform& fill = Bar(base.Owner(), "Player", {900, 34}, "hud_bar_fill_player", {0, 145});
        // The HUD gets the frame, while the fill is remembered for the boss bar, which doesn't
        // exist yet.
        Hud->PlayerBar = fill.ParentRect();
        PlayerFill = &fill;
        // Placed on the frame and not on the fill, so the number stays centred while the fill
        // shrinks.
        PlayerValue = &Text(Piece(fill.ParentRect()->Owner(), "Value", {300, 34}), "30 / 30", 26);
    }

    // The BossBar component made here serves both fighters: besides the boss's fill and value it
    // takes over the player's from BuildBase.
    void BuildTop() {
        Layout->BossName = &Piece(*Root, "Boss Name", {540, 84});
        BossBar& bar = Root->AddComponent<BossBar>();
        Boss = &bar;
        bar.BossName = &Text(*Layout->BossName, "", 46);
        Engine::RectTransform& fill = Bar(*Root, "Boss Bar", {900, 44}, "hud_bar_fill_boss");
        // The layout is given the frame, so placing the bar carries the fill along, while the boss
        // bar gets the fill alone.
        Layout->BossBar = &*fill.ParentRect();
        bar.BossFill = &fill;
        bar.PlayerFill = PlayerFill;
        bar.PlayerValue = PlayerValue;
        // Shares a row with the readout: this spans x -440 to 20 and the readout 40 to 440, both
        // within the bar's ±450.
        Layout->BossValue = &Piece(*Root, "Boss Value", {460, 50}, {-210, 0});
        bar.BossValue = &Text(*Layout->BossValue, "", 36, Engine::TextAlignment::Left);
        Layout->Readout = &Piece(*Root, "Readout", {400, 50}, {240, 0});
        Engine::RectTransform& readout = *Layout->Readout;
        // Across the readout's ±200 the word takes -195 to -25, the damage -25 to 85 and the
        // weaves 105 to 195. The blocks line is centred 45 lower, under the row.
        Hud->DamageLabel = &Text(Piece(readout.Owner(), "Word", {170, 50}, {-110, 0}), "DAMAGE", 26,
                                 Engine::TextAlignment::Right);
        Hud->DamageValue = &Text(Piece(readout.Owner(), "Damage", {110, 50}, {30, 0}), "0", 40);
        Hud->WeaveValue = &Text(Piece(readout.Owner(), "Weaves", {90, 50}, {150, 0}), "0", 40);
        bar.Blocks = &Text(Piece(readout.Owner(), "Blocks", {150, 30}, {110, -45}), "", 24);
        Layout->Cast = &Piece(*Root, "Cast", {720, 150});
        Cast = &Layout->Cast->Owner().AddComponent<BossCast>();
        const char* runes[] = {"physical", "arcane", "infection", "frost", "void", "weaken", "drain"};
        // Runs parallel to the file names above: index 3 loads cast_frost and cast_frost_lit into
        // Frost. A new rune needs an entry at the same place in both arrays and a higher loop
        // bound.
        BossCast::Rune* slots[] = {&Cast->Physical, &Cast->Arcane, &Cast->Infection, &Cast->Frost,
                                   &Cast->Void,     &Cast->Weaken, &Cast->Drain};
        for (int i = 0; i < 7; ++i)
            *slots[i] = {HudArt(std::string("cast_") + runes[i]),
                         HudArt(std::string("cast_") + runes[i] + "_lit")};
        Layout->Tell = &Piece(*Root, "Tell", {960, 60});
        bar.Tell = &Text(*Layout->Tell, "", 34);
        bar.Tell->Style = Engine::FontStyle::Regular;
    }

    void BuildOrb() {
        Layout->AttackOrb = &Piece(*Root, "Attack Orb", {150, 150});
        Engine::RectTransform& face = Piece(Layout->AttackOrb->Owner(), "Face", {130, 130});
        // The component sits on the outer 150 piece and is handed the 130 face as a child, so the
        // face can change without touching the rectangle the layout places.
        Orb = &Layout->AttackOrb->Owner().AddComponent<AttackOrb>();
        Orb->Face = &Picture(face, HudArt("orb_standby"));
        // Taken from the face itself, so the look it starts with and the standby look are one
        // sprite.
        Orb->Standby = Orb->Face->Sprite;
        Orb->Physical = HudArt("orb_physical");
        Orb->PhysicalMana = HudArt("orb_mana");
        Orb->PhysicalResonance = HudArt("orb_resonance");
        Orb->PhysicalManaResonance = HudArt("orb_mana_resonance");
        Orb->SparkSprite = HudArt("spark");
        Orb->FlashSprite = HudArt("orb_flash");
        // A child of Root, not of the orb, so the layout can place it by itself. The group and the
        // label share one object.
        Layout->Timer = &Piece(*Root, "Timer", {200, 80});
        Engine::GameObject& timer = Layout->Timer->Owner();
        Hud->TimerGroup = &timer.AddComponent<Engine::CanvasGroup>();
        Hud->TimerText = &Text(*Layout->Timer, "", 56, Engine::TextAlignment::Left);
    }

    Engine::World& World;
    std::shared_ptr<StoneCatalog> Catalog;
    // Null only until the constructor has filled them in; the build steps rely on the order in
    // which that happens.
    BoardView* View = nullptr;
    BoardCamera* Fitter = nullptr;
    Engine::Canvas* Canvas = nullptr;
    Engine::GameObject* Root = nullptr;
    BoardLayout* Layout = nullptr;
    BoardHud* Hud = nullptr;
    BossBar* Boss = nullptr;
    BossCast* Cast = nullptr;
    AttackOrb* Orb = nullptr;
    EnergyMotes* Motes = nullptr;
    StrikeFx* Strikes = nullptr;
    Engine::RectTransform* PlayerFill = nullptr;
    Engine::Label* PlayerValue = nullptr;
};

}  // namespace Ombrel::Game::Testing
