#include "game/scenes/scene_assets.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/log/log.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"
#include "engine/runtime/world.h"
#include "engine/storage/file_source.h"
#include "game/board/stone_palette.h"
#include "game/hud/boss_names.h"

namespace Ombrel::Game {

namespace {

// Loads the file through `load`; a file that is missing or fails to load is logged as a warning and
// gives none.
template <class T, class LoadFn>
std::shared_ptr<T> TryLoad(const std::filesystem::path& path, LoadFn load) {
    // Asked of SDL's reader, as every load is: on Android the assets are inside the app, not files.
    if (!Engine::FileSource::Open(path.string())) {
        Engine::Log::Warning("The asset " + path.string() + " is missing; the game goes on without it");
        return nullptr;
    }
    try {
        std::shared_ptr<T> asset = load(path);
        if (!asset) Engine::Log::Warning("The asset " + path.string() + " could not be loaded");
        return asset;
    } catch (const std::exception& error) {
        Engine::Log::Warning("The asset " + path.string() + " could not be loaded: " + error.what());
    }
    return nullptr;
}

// The sprite of a stone type's face in one tier; its glow adds "_glow".
std::string StoneStem(std::size_t type, int tier) {
    return "stone_" + std::string(StonePalette[type].Name) + "_" + std::to_string(tier);
}

// The board's sprites that are drawn in among one another, put on one page. Kept on their own: the
// threat rings (their shader reads the whole texture's 0..1 from the centre), the weave's thread (its
// mesh's uvs span its texture) and the sliced plate (only ever drawn with itself).
const std::vector<std::string>& PageNames() {
    static const std::vector<std::string> page = [] {
        std::vector<std::string> names;
        for (std::size_t type = 0; type < StonePalette.size(); ++type) {
            for (int tier = 0; tier < StoneClassArt::TierSlots; ++tier) {
                names.push_back(StoneStem(type, tier));
                names.push_back(StoneStem(type, tier) + "_glow");
            }
        }
        for (int kind = 0; kind < 4; ++kind) names.push_back("shard_" + std::to_string(kind));
        for (const char* name :
             {"mote", "aura", "ring", "chip", "frost", "void", "rot", "rot_bound", "flash", "beam"})
            names.emplace_back(name);
        return names;
    }();
    return page;
}

}  // namespace

std::filesystem::path AssetFile(AssetKind kind, std::string_view name) {
    const std::string stem(name);
    switch (kind) {
        case AssetKind::Sprite:
            return std::filesystem::path("sprites") / (stem + ".png");
        case AssetKind::Sound:
            return std::filesystem::path("sounds") / (stem + ".wav");
        case AssetKind::Music:
            return std::filesystem::path("music") / (stem + ".ogg");
        case AssetKind::Clip:
            return std::filesystem::path("clips") / (stem + ".webm");
        case AssetKind::Shader:
            return std::filesystem::path("shaders") / (stem + ".glsl");
    }
    return stem;
}

std::filesystem::path SceneAssets::DefaultRoot() {
    return OMBREL_ASSET_DIR;
}

SceneAssets::SceneAssets(Engine::World& world)
    : SceneAssets(world, world.Setting(RootSetting).value_or(DefaultRoot().string())) {}

SceneAssets::SceneAssets(Engine::World& world, std::filesystem::path root)
    : _world(world), _root(std::move(root)) {}

SceneAssets& SceneAssets::Of(Engine::World& world) {
    return world.Service<SceneAssets>();
}

// Loads through `load` once per asset; a file that is missing or fails to load is remembered as none,
// so its warning is written once.
template <class T, class LoadFn>
std::shared_ptr<T> SceneAssets::Cached(AssetKind kind, std::string_view name, LoadFn load) {
    auto key = std::make_pair(kind, std::string(name));
    if (auto found = _loaded.find(key); found != _loaded.end())
        return std::static_pointer_cast<T>(std::const_pointer_cast<void>(found->second));
    std::shared_ptr<T> asset = TryLoad<T>(PathOf(kind, name), load);
    _loaded.emplace(std::move(key), asset);
    return asset;
}

void SceneAssets::PackPage() {
    _pagePacked = true;
    std::vector<Engine::AtlasEntry> entries;
    std::map<std::string, std::optional<Engine::Rect>, std::less<>> places;
    for (const std::string& stem : PageNames()) {
        auto picture = TryLoad<Engine::Image>(PathOf(AssetKind::Sprite, stem), [](const auto& path) {
            return std::make_shared<Engine::Image>(Engine::LoadPng(path));
        });
        places.emplace(stem, std::nullopt);
        if (picture) entries.push_back({stem, std::move(*picture)});
    }
    try {
        const Engine::SpriteAtlas atlas = Engine::SpriteAtlas::Pack(std::move(entries));
        for (const Engine::AtlasPlace& place : atlas.Places()) places[place.Name] = place.Area;
        if (!atlas.Page().Empty()) {
            _page = Engine::Texture::FromImage(atlas.Page());
            _page->Name = "board_page";
        }
        _pagePlaces = std::move(places);
    } catch (const std::exception& error) {
        // Each sprite then loads on its own texture.
        Engine::Log::Warning(std::string("The board's sprites could not be packed: ") + error.what());
    }
}

Engine::Shared<Engine::Sprite> SceneAssets::Sprite(std::string_view name, float pixelsPerUnit,
                                                   Engine::SpriteBorder border) {
    if (!_pagePacked) {
        const std::vector<std::string>& page = PageNames();
        if (std::find(page.begin(), page.end(), name) != page.end()) PackPage();
    }
    if (const auto found = _pagePlaces.find(name); found != _pagePlaces.end()) {
        // A picture that could not be read was warned of when the page was packed.
        if (!found->second || !_page) return nullptr;
        return Engine::Sprite::Create(_page, *found->second, {0.5f, 0.5f}, pixelsPerUnit, border,
                                      std::string(name));
    }
    auto texture = Cached<Engine::Texture>(AssetKind::Sprite, name, [](const std::filesystem::path& path) {
        return Engine::Texture::Load(path);
    });
    if (!texture) return nullptr;
    return Engine::Sprite::Whole(std::move(texture), pixelsPerUnit, border, std::string(name));
}

Engine::Shared<Engine::AudioClip> SceneAssets::Sound(std::string_view name) {
    return Cached<Engine::AudioClip>(AssetKind::Sound, name, [this](const std::filesystem::path& path) {
        return Engine::AudioClip::Load(_world.Service<Engine::AudioDevice>(), path.string());
    });
}

// A piece of music is a minute of sound, megabytes decoded: it stays encoded and decodes as it plays.
Engine::Shared<Engine::AudioClip> SceneAssets::Music(std::string_view name) {
    return Cached<Engine::AudioClip>(AssetKind::Music, name, [this](const std::filesystem::path& path) {
        return Engine::AudioClip::Stream(_world.Service<Engine::AudioDevice>(), path.string());
    });
}

Engine::Shared<Engine::VideoClip> SceneAssets::Clip(std::string_view name) {
    return Cached<const Engine::VideoClip>(AssetKind::Clip, name, [](const std::filesystem::path& path) {
        return Engine::VideoClip::Load(path.string());
    });
}

std::shared_ptr<Engine::Shader> SceneAssets::Shader(std::string_view name) {
    return Cached<Engine::Shader>(AssetKind::Shader, name, [name](const std::filesystem::path& path) {
        return Engine::Shader::Load(std::string(name), path);
    });
}

std::shared_ptr<const StoneCatalog> SceneAssets::Stones() {
    if (_stones) return _stones;
    StoneCatalog::Classes_t classes;
    for (int index = 0; index < Core::StoneTypes::Count; ++index) {
        const StoneTone& tone = StonePalette[static_cast<std::size_t>(index)];
        StoneClassArt art;
        art.Type = Core::StoneTypes::All[static_cast<std::size_t>(index)];
        art.Accent = {tone.R, tone.G, tone.B, 1};
        for (int tier = 0; tier < StoneClassArt::TierSlots; ++tier) {
            const std::string stem = StoneStem(static_cast<std::size_t>(index), tier);
            auto& slot = art.Tiers[static_cast<std::size_t>(tier)];
            slot.Normal = Sprite(stem, StonePixelsPerUnit);
            slot.Highlight = Sprite(stem + "_glow", StonePixelsPerUnit);
        }
        classes.push_back(std::move(art));
    }
    auto stones = std::make_shared<StoneCatalog>();
    stones->SetClasses(std::move(classes));
    _stones = stones;
    return _stones;
}

BossLook SceneAssets::Look(int stage) {
    if (stage < 1 || stage > static_cast<int>(BossNames.size())) return {};
    const std::string boss(BossNames[static_cast<std::size_t>(stage - 1)]);
    const auto clip = [&](std::string_view kind) { return Clip("boss_" + boss + "_" + std::string(kind)); };
    BossLook look;
    look.Still = Sprite("still_" + boss);
    look.Loop = clip("loop");
    look.Idle = clip("idle");
    look.IdleAlt = clip("idle_alt");
    look.Attack = clip("attack");
    look.Recovery = clip("recovery");
    look.Appears = clip("appears");
    look.Defeated = clip("defeated");
    return look;
}

Engine::Shared<Engine::Sprite> SceneAssets::ArenaStill() {
    return Sprite("still_arena");
}

}  // namespace Ombrel::Game
