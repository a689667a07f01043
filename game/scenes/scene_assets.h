#pragma once
// The baked assets the scenes load, by name, from one asset root: the bake's folder in the build tree
// by default, or the folder given with "--assets DIR". AssetFile is the one place that turns an asset's
// name into a file, so another platform's asset reader can take its place. Everything is loaded once
// and kept for the world's life, so a scene reload reads nothing again. The board's small sprites, drawn in
// among one another, come from one shared texture page packed on first use, so they batch.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"
#include "game/board/stone_catalog.h"
#include "game/hud/boss_look.h"

namespace Ombrel::Engine {
class AudioClip;
class Shader;
class Texture;
class World;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

enum class AssetKind { Sprite, Sound, Music, Clip, Shader };

// The file of an asset, relative to the asset root: "sprites/<name>.png", "sounds/<name>.wav",
// "music/<name>.ogg", "clips/<name>.webm", "shaders/<name>.glsl".
std::filesystem::path AssetFile(AssetKind kind, std::string_view name);

class SceneAssets {
  public:
    // The launch setting that names another asset root.
    static constexpr std::string_view RootSetting = "assets";
    // The stones' faces are drawn at one world unit per sprite.
    static constexpr float StonePixelsPerUnit = 128;

    // The desktop build's asset root: the bake's folder in the build tree.
    static std::filesystem::path DefaultRoot();

    // The root from the world's "assets" setting, else DefaultRoot.
    explicit SceneAssets(Engine::World& world);
    SceneAssets(Engine::World& world, std::filesystem::path root);

    // The world's assets, made on first use.
    static SceneAssets& Of(Engine::World& world);

    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path PathOf(AssetKind kind, std::string_view name) const {
        return _root / AssetFile(kind, name);
    }

    // A missing or unreadable asset is logged once as a warning and gives none: the scene plays without it.
    Engine::Shared<Engine::Sprite> Sprite(std::string_view name, float pixelsPerUnit = 100,
                                          Engine::SpriteBorder border = {});
    Engine::Shared<Engine::AudioClip> Sound(std::string_view name);
    Engine::Shared<Engine::AudioClip> Music(std::string_view name);
    Engine::Shared<Engine::VideoClip> Clip(std::string_view name);
    std::shared_ptr<Engine::Shader> Shader(std::string_view name);

    // Every stone type's accent (from the palette the baker paints with) and its five tiers of face and glow.
    std::shared_ptr<const StoneCatalog> Stones();
    // The backdrop of a boss stage, 1 to 5: its still and its clips.
    BossLook Look(int stage);
    // The still behind the board when no boss is fought.
    Engine::Shared<Engine::Sprite> ArenaStill();

  private:
    template <class T, class LoadFn>
    std::shared_ptr<T> Cached(AssetKind kind, std::string_view name, LoadFn load);
    // Reads the board's sprites and packs them onto its page.
    void PackPage();

    Engine::World& _world;
    std::filesystem::path _root;
    std::map<std::pair<AssetKind, std::string>, std::shared_ptr<const void>> _loaded;
    std::shared_ptr<const StoneCatalog> _stones;
    // The board's page and its sprites' places (none for a picture that could not be read); empty
    // until first asked for, or when the page could not be packed.
    std::shared_ptr<Engine::Texture> _page;
    std::map<std::string, std::optional<Engine::Rect>, std::less<>> _pagePlaces;
    bool _pagePacked = false;
};

}  // namespace Ombrel::Game
