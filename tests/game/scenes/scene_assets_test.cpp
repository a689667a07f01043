/*
 * Checks the way from an asset's name to its file and on to the loaded sprite, clip, shader or
 * stone catalogue. Apart from the pure name mapping, the tests build a World of their own, without
 * an application, and reach its assets through SceneAssets::Of. Some read the build's real bake,
 * so they fail if a baked file is absent. The others point the root setting at a folder of their
 * choice before that first call, then look at what comes back as null and, in the last two, at
 * what the log says.
 */
#include "game/scenes/scene_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/gl/image.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/video/video_clip.h"
#include "game/board/stone_palette.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

using Core::StoneType;

// The kind picks the folder and the extension, and the name goes in unchanged: "board" as Music
// gives music/board.ogg. The path is relative, so callers put a root in front of it.
TEST(SceneAssets, NamesMapToTheBakedFiles) {
    struct Case {
        AssetKind Kind;
        const char* Name;
        const char* File;
    };
    const Case cases[] = {
        {.Kind = AssetKind::Sprite, .Name = "stone_rune_4_glow", .File = "sprites/stone_rune_4_glow.png"},
        {.Kind = AssetKind::Sound, .Name = "stone_moved", .File = "sounds/stone_moved.wav"},
        {.Kind = AssetKind::Music, .Name = "board", .File = "music/board.ogg"},
        {.Kind = AssetKind::Clip,
         .Name = "boss_true_form_idle_alt",
         .File = "clips/boss_true_form_idle_alt.webm"},
        {.Kind = AssetKind::Shader, .Name = "threat_ring", .File = "shaders/threat_ring.glsl"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetFile(c.Kind, c.Name), std::filesystem::path(c.File)) << c.Name;
    // Every baked file named this way exists in the build's bake.
    for (const Case& c : cases)
        EXPECT_TRUE(std::filesystem::exists(SceneAssets::DefaultRoot() / c.File)) << c.File;
}

TEST(SceneAssets, TheStoneCatalogueHoldsEveryTypeInThePaletteColourWithAllTiers) {
    Engine::World world;
    // Held for the whole test, because `stones` refers into it, and compared at the end with what
    // a second request returns.
    const auto catalog = SceneAssets::Of(world).Stones();
    const StoneCatalog& stones = *catalog;
    for (StoneType type : Core::StoneTypes::All) {
        // The palette is indexed through IndexOf, so its rows must stay in the order that IndexOf
        // gives the types.
        const StoneTone& tone = StonePalette[static_cast<std::size_t>(Core::StoneTypes::IndexOf(type))];
        const StoneClassArt* art = stones.For(type);
        ASSERT_NE(art, nullptr) << tone.Name;
        EXPECT_EQ(art->Type, type);
        // The palette holds three channels; the accent is expected to add full opacity.
        EXPECT_EQ(stones.Accent(type), (Engine::Colour{tone.R, tone.G, tone.B, 1})) << tone.Name;
        for (int tier = 0; tier < StoneClassArt::TierSlots; ++tier) {
            const Engine::Shared<Engine::Sprite> face = stones.Normal(type, tier);
            ASSERT_NE(face, nullptr) << tone.Name << " " << tier;
            ASSERT_NE(stones.Highlight(type, tier), nullptr) << tone.Name << " " << tier;
            // The sprite's name joins the palette's tone name and the tier, so renaming a tone
            // also changes which baked files are asked for.
            EXPECT_EQ(face->Name(), "stone_" + std::string(tone.Name) + "_" + std::to_string(tier));
            // One world unit per face, whatever size the bake paints.
            EXPECT_FLOAT_EQ(face->Size().y, 1.0f);
        }
    }
    // Asked again, the same catalogue: nothing is read twice.
    EXPECT_EQ(SceneAssets::Of(world).Stones(), catalog);
}

TEST(SceneAssets, EachBossStageHasItsStillAndEveryClip) {
    Engine::World world;
    SceneAssets& assets = SceneAssets::Of(world);
    // Stages 1 to 5 are the whole range with a look; seven clips each makes 35 that must be there
    // and hold at least one frame.
    for (int stage = 1; stage <= 5; ++stage) {
        const BossLook look = assets.Look(stage);
        EXPECT_NE(look.Still, nullptr) << stage;
        for (const Engine::Shared<Engine::VideoClip>& clip :
             {look.Loop, look.Idle, look.IdleAlt, look.Attack, look.Recovery, look.Appears, look.Defeated}) {
            // Asserted because the next line dereferences the clip. The first missing one ends the
            // test, with its stage in the message.
            ASSERT_NE(clip, nullptr) << stage;
            EXPECT_GT(clip->FrameCount, 0u) << clip->Path;
        }
    }
    // Two separate looks must hold the same clip, not two equal ones: the comparison is between
    // pointers.
    EXPECT_EQ(assets.Look(2).Loop, assets.Look(2).Loop) << "clips are loaded once";
    // Just below and just above the range: the look comes back with nulls in it, so callers can
    // ask for any stage and test the fields.
    EXPECT_EQ(assets.Look(0).Still, nullptr);
    EXPECT_EQ(assets.Look(6).Loop, nullptr);
    EXPECT_NE(assets.ArenaStill(), nullptr);
}

TEST(SceneAssets, TheAssetsSettingMovesTheRootAndAMissingAssetIsNoneNotAnError) {
    Engine::World world;
    // The test never creates this folder, and relies on nothing else having put assets there.
    const auto empty = std::filesystem::temp_directory_path() / "ombrel_no_assets_here";
    // Set before SceneAssets::Of is first called on this world, as in the other tests here that
    // move the root.
    world.SetSetting(std::string(SceneAssets::RootSetting), empty.string());
    SceneAssets& assets = SceneAssets::Of(world);
    EXPECT_EQ(assets.Root(), empty);
    EXPECT_EQ(assets.Sprite("dot"), nullptr);
    EXPECT_EQ(assets.Sound("stone_moved"), nullptr);
    EXPECT_EQ(assets.Clip("boss_reader_loop"), nullptr);
    EXPECT_EQ(assets.Shader("stone_face"), nullptr);
    // The catalogue still has its colours, so effects and callouts keep their tints.
    EXPECT_EQ(assets.Stones()->Accent(StoneType::Defense),
              (Engine::Colour{StonePalette[1].R, StonePalette[1].G, StonePalette[1].B, 1}));
    // The accent comes from the palette and needs no file, while the face does, so the same stone
    // has a colour but no sprite.
    EXPECT_EQ(assets.Stones()->Normal(StoneType::Defense, 0), nullptr);
}

// Sprites drawn in among one another on the board come from one page, each at its own picture's size with
// its pivot centred and the scale asked for; sprites whose shader or mesh reads their whole texture keep
// their own.
TEST(SceneAssets, TheBoardsSmallSpritesShareOnePageAndTheRingsAndThreadKeepTheirOwn) {
    Engine::World world;
    SceneAssets& assets = SceneAssets::Of(world);
    // One stone face serves as the reference: whatever texture it sits on is taken as the page,
    // and the small sprites are compared with that.
    const Engine::Shared<Engine::Sprite> face = assets.Stones()->Normal(StoneType::Arcane, 2);
    ASSERT_NE(face, nullptr);
    const auto& page = face->Texture();
    for (const char* name : {"stone_rune_4_glow", "shard_3", "mote", "aura", "ring", "chip", "frost", "void",
                             "rot", "rot_bound", "flash", "beam"}) {
        // The second argument is the number of pixels to a world unit, so a picture 64 wide would
        // come out 2 units wide.
        const Engine::Shared<Engine::Sprite> sprite = assets.Sprite(name, 32);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->Texture(), page) << name;
        // The picture is read again straight from its file, which gives a size to compare with
        // that does not come from the page. The sprite's rect has to match this picture, not the
        // much larger page.
        const Engine::Image own = Engine::LoadPng(assets.PathOf(AssetKind::Sprite, name));
        EXPECT_EQ(sprite->Rect().width, own.Width) << name;
        EXPECT_EQ(sprite->Rect().height, own.Height) << name;
        EXPECT_EQ(sprite->Size().x, own.Width / 32.0f) << name;
        EXPECT_EQ(sprite->Pivot(), (Engine::Vector2{0.5f, 0.5f})) << name;
    }
    for (const char* name : {"ring_physical_empty", "ring_arcane_full", "thread", "plate"}) {
        const Engine::Shared<Engine::Sprite> sprite = assets.Sprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_NE(sprite->Texture(), page) << name;
        // The full 0 to 1 range means the sprite covers its whole texture, which would not hold
        // for a picture packed among others.
        EXPECT_EQ(sprite->Uv(), (Engine::Rect{0, 0, 1, 1})) << name;
    }
}

// A page picture that cannot be read is none, warned of once; the rest of the page is packed without it.
TEST(SceneAssets, AMissingPagePictureIsNoneAndTheRestArePacked) {
    const Engine::Testing::TempFolder root;
    std::filesystem::create_directories(root.Path() / "sprites");
    // The two pictures differ in size, 6 by 4 and 3 by 3, so the rects checked at the end show
    // that neither got the other's place.
    Engine::SavePng(Engine::Image::Filled(6, 4, {255, 0, 0, 255}),
                    root.Path() / AssetFile(AssetKind::Sprite, "mote"));
    Engine::SavePng(Engine::Image::Filled(3, 3, {0, 255, 0, 255}),
                    root.Path() / AssetFile(AssetKind::Sprite, "chip"));
    Engine::World world;
    world.SetSetting(std::string(SceneAssets::RootSetting), root.Path().string());
    SceneAssets& assets = SceneAssets::Of(world);
    // Must be in place before the first sprite is asked for, since that request packs the page and
    // gives the warnings.
    Engine::Testing::LogCapture log;
    const Engine::Shared<Engine::Sprite> mote = assets.Sprite("mote");
    // Counted after the page is packed, when the missing pictures have already been warned of.
    // Asking twice for one of them must then leave the count as it is.
    const std::size_t warnings = log.Lines().size();
    EXPECT_EQ(assets.Sprite("aura"), nullptr);
    EXPECT_EQ(assets.Sprite("aura"), nullptr);
    EXPECT_EQ(log.Lines().size(), warnings)
        << "each missing picture is warned of once, when the page is packed";
    const std::string aura = (root.Path() / AssetFile(AssetKind::Sprite, "aura")).string();
    // The count above shows that no line was added later; this one shows that aura was named at
    // all, and in one line.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const auto& line) { return line.Text.find(aura) != std::string::npos; }),
              1);
    const Engine::Shared<Engine::Sprite> chip = assets.Sprite("chip");
    ASSERT_NE(mote, nullptr);
    ASSERT_NE(chip, nullptr);
    // A shared texture shows that both were packed together in spite of the pictures missing
    // around them.
    EXPECT_EQ(mote->Texture(), chip->Texture());
    EXPECT_EQ(mote->Rect().width, 6);
    EXPECT_EQ(chip->Rect().height, 3);
}

// The asset check asks the same reader as the loads: a folder where a file should be is missing, and an
// empty file is there but fails its load; either way the scene gets none and the log names the file.
TEST(SceneAssets, AFolderInAnAssetsPlaceIsMissingAndAnEmptyFileFailsItsLoad) {
    const Engine::Testing::TempFolder root;
    Engine::World world;
    world.SetSetting(std::string(SceneAssets::RootSetting), root.Path().string());
    SceneAssets& assets = SceneAssets::Of(world);
    struct Case {
        AssetKind Kind;
        // Each kind is loaded by a method of its own, so the case wraps the call and reduces the
        // result to whether anything came back.
        std::function<bool(std::string_view)> Loads;
        bool EmptyFails;  // a clip's header read from nothing is a clip of zeros, which fails where it plays
    };
    const Case cases[] = {
        {.Kind = AssetKind::Sprite,
         .Loads = [&](std::string_view name) { return assets.Sprite(name) != nullptr; },
         .EmptyFails = true},
        {.Kind = AssetKind::Shader,
         .Loads = [&](std::string_view name) { return assets.Shader(name) != nullptr; },
         .EmptyFails = true},
        {.Kind = AssetKind::Clip,
         .Loads = [&](std::string_view name) { return assets.Clip(name) != nullptr; },
         .EmptyFails = false},
        {.Kind = AssetKind::Sound,
         .Loads = [&](std::string_view name) { return assets.Sound(name) != nullptr; },
         .EmptyFails = true},
        {.Kind = AssetKind::Music,
         .Loads = [&](std::string_view name) { return assets.Music(name) != nullptr; },
         .EmptyFails = true},
    };
    for (const Case& c : cases) {
        const std::filesystem::path folder = root.Path() / AssetFile(c.Kind, "folder");
        SCOPED_TRACE(folder.string());
        // For a sprite this makes sprites/folder.png a directory with something inside it. It also
        // creates the parent folder, which the empty file further down needs, because ofstream
        // creates no directories.
        std::filesystem::create_directories(folder / "inside");
        // A new capture for each case, so the counts start from nothing: one line after the
        // folder, two after an empty file that fails.
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(c.Loads("folder"));
        // Asserted, because the next check indexes the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].Text.find("The asset " + folder.string() + " is missing"), std::string::npos)
            << log.Lines()[0].Text;
        // Sound and music are therefore checked for the folder half alone, and their EmptyFails is
        // never read.
        if (c.Kind == AssetKind::Sound || c.Kind == AssetKind::Music) continue;  // decoding needs a device
        const std::filesystem::path empty = root.Path() / AssetFile(c.Kind, "empty");
        std::ofstream(empty).close();
        // For a clip this expects something to come back, for a sprite or a shader null. The
        // second log line is looked for just where the load fails.
        EXPECT_EQ(c.Loads("empty"), !c.EmptyFails);
        if (c.EmptyFails) {
            ASSERT_EQ(log.Lines().size(), 2u);
            EXPECT_NE(log.Lines()[1].Text.find("The asset " + empty.string() + " could not be loaded"),
                      std::string::npos)
                << log.Lines()[1].Text;
        }
    }
}

}  // namespace
}  // namespace Ombrel::Game
