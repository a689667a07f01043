// A board scene in miniature for the director's tests: a real board view, drag input and director
// on a world stepped at a fixed frame time, with a temporary data folder for the career and ledger.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/hud/attack_orb.h"
#include "game/hud/board_hud.h"
#include "game/hud/boss_bar.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"
#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"
#include "game/storage/store_folder.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game::Testing {

// Hears every cue the director plays, in order, by the name of its slot.
class SpyCues : public AudioCues {
  public:
    // Fills every slot with its own clip (one small sound loaded once per slot).
    void Arm(Engine::World& world) {
        // Every slot gets a clip of its own although the sound is the same: slots are told apart
        // by the identity of the clip, and one shared clip would be heard under every name.
        auto slot = [&](Engine::Shared<Engine::AudioClip>& clip, std::string name) {
            clip = Engine::AudioClip::Load(world.Service<Engine::AudioDevice>(),
                                           std::string(OMBREL_ASSET_DIR) + "/sounds/heal.wav");
            _names.emplace_back(clip, std::move(name));
        };
        // A slot left out of this list is not known to the spy and its cue goes unheard, so a new
        // cue in AudioCues needs an entry here as well.
        slot(StoneMoved, "StoneMoved"), slot(MoveRefused, "MoveRefused"), slot(PatternBound, "PatternBound");
        slot(PatternResolved, "PatternResolved"), slot(SpecialForged, "SpecialForged");
        slot(ComboDetonate, "ComboDetonate"), slot(Cascade, "Cascade"), slot(Reshuffle, "Reshuffle");
        slot(UnlockTick, "UnlockTick"), slot(QuickTelegraph, "QuickTelegraph"),
            slot(HeavyTelegraph, "HeavyTelegraph");
        slot(PreImpactQuick, "PreImpactQuick"), slot(PreImpactHeavy, "PreImpactHeavy");
        slot(ThreatPlaced, "ThreatPlaced"), slot(ThreatAnswered, "ThreatAnswered");
        slot(CorruptedStone, "CorruptedStone"), slot(BossSpawn, "BossSpawn"),
            slot(BossDefeated, "BossDefeated");
        slot(StageTransition, "StageTransition"), slot(AttackFired, "AttackFired"),
            slot(AttackLanded, "AttackLanded");
        slot(CastMomentum, "CastMomentum"), slot(CastGuard, "CastGuard"), slot(CastEssence, "CastEssence");
        slot(CastMana, "CastMana"), slot(CastResonance, "CastResonance"), slot(PoolIgnite, "PoolIgnite");
        slot(PoolGather, "PoolGather"), slot(StrikeSlash, "StrikeSlash"),
            slot(StrikeLightning, "StrikeLightning");
        slot(Heal, "Heal"), slot(PlayerDeath, "PlayerDeath");
    }
    // Takes the place of the real playing: no sound is made and no minimum gap applies, so two
    // equal cues in one frame are two entries. A clip that is not in a known slot leaves no trace.
    void Play(const Engine::Shared<Engine::AudioClip>& clip) override {
        for (const auto& [known, name] : _names)
            if (known == clip) Heard.push_back(name);
    }
    std::string NameOf(const Engine::Shared<Engine::AudioClip>& clip) const {
        for (const auto& [known, name] : _names)
            if (known == clip) return name;
        return "";
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(Heard.begin(), Heard.end(), name));
    }

    std::vector<std::string> Heard;

  private:
    std::vector<std::pair<Engine::Shared<Engine::AudioClip>, std::string>> _names;
};

// Hears every callout, with its colour and hold, and whether it was placed over the board.
class SpyCallout : public Callout {
  public:
    struct Said {
        std::string Text;
        Engine::Colour Colour;
        float Hold;
        bool Placed;
    };
    // C++ picks the default by the static type: a call through a Callout uses the base's own hold,
    // not the 0 written here.
    void Slam(const std::string& text, Engine::Colour colour, float hold = 0) override {
        Heard.push_back({text, colour, hold, false});
    }
    void SlamAt(const std::string& text, Engine::Colour colour, Engine::Vector3, float hold = 0) override {
        Heard.push_back({text, colour, hold, true});
    }
    // Only counts: what was said before stays in Heard, so a test can still find a text after it
    // was cleared away.
    void Clear() override { ++Clears; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Said& said : Heard) texts.push_back(said.Text);
        return texts;
    }
    bool Has(const std::string& text) const {
        return std::any_of(Heard.begin(), Heard.end(), [&](const Said& said) { return said.Text == text; });
    }

    std::vector<Said> Heard;
    int Clears = 0;
};

// The HUD's parts the ledger and the director reach: five vessels, the player's bar, the motes
// layer and the attack orb, on bare rectangles.
struct DirectorHudRig {
    // The objects belong to the world and the rig keeps plain pointers, so it must not be used
    // after the world is gone. No object is made a child of another; they are tied together only
    // by the fields set here.
    explicit DirectorHudRig(Engine::World& world) {
        Engine::GameObject& hudObject = world.CreateObject("Hud");
        hudObject.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 2340});
        Hud = &hudObject.AddComponent<BoardHud>();
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject& object = world.CreateObject("Vessel" + std::to_string(i));
            object.AddComponent<Engine::RectTransform>().SetSizeDelta({120, 120});
            // Vessels and Hud->PoolVessels are filled together, so an index means the same vessel
            // in both.
            Vessels.push_back(&object.AddComponent<PoolVessel>());
            Hud->PoolVessels.emplace_back(Vessels.back());
        }
        Engine::GameObject& bar = world.CreateObject("PlayerBar");
        PlayerBar = &bar.AddComponent<Engine::RectTransform>();
        Hud->PlayerBar = PlayerBar;
        Hud->Catalog = LetterCatalog();
        Engine::GameObject& motes = world.CreateObject("Motes");
        motes.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 2340});
        Motes = &motes.AddComponent<EnergyMotes>();
        Motes->MoteSprite = UnitSprite("mote");
        Engine::GameObject& orb = world.CreateObject("Orb");
        orb.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 200});
        Orb = &orb.AddComponent<AttackOrb>();
    }

    // Motes in flight that land in the sink.
    int Landing(const IEnergySink* sink) const {
        return static_cast<int>(
            std::count_if(Motes->Live().begin(), Motes->Live().end(),
                          [sink](const EnergyMotes::Mote& m) { return m.Sink() == sink; }));
    }
    // A mote is taken as bound for the board when it carries a Landed callback, whatever else it
    // follows.
    int ToBoard() const {
        return static_cast<int>(
            std::count_if(Motes->Live().begin(), Motes->Live().end(),
                          [](const EnergyMotes::Mote& m) { return m.Landed != nullptr; }));
    }
    int ToPlayer() const {
        return static_cast<int>(
            std::count_if(Motes->Live().begin(), Motes->Live().end(),
                          [this](const EnergyMotes::Mote& m) { return m.Follow == PlayerBar; }));
    }

    BoardHud* Hud = nullptr;
    std::vector<PoolVessel*> Vessels;
    Engine::RectTransform* PlayerBar = nullptr;
    EnergyMotes* Motes = nullptr;
    AttackOrb* Orb = nullptr;
};

class DirectorTest : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60;

    // The board, the drag input and the director already exist as members when this body runs;
    // wiring, folder, clock and seed are all put in place before a test takes its first step.
    DirectorTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-director-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in place, so it needs the string's own
        // buffer; Root then gives each test a folder to itself.
        if (::mkdtemp(pattern.data())) Root = pattern;
        StoreFolder::Use(Root);
        RunStart::ResetForPlay();
        World.GetTime().SetCaptureStep(Frame);
        World.GetTime().SetUtcClock([this] { return Clock; });
        Director.Board = &View;
        Director.Input = &Drag;
        // A fixed seed keeps the run the same from one execution to the next, so tests can count
        // on its course.
        Director.FixedSeed = "12345";
    }
    ~DirectorTest() override {
        // These are static and would carry over into the next test. The world is still alive here,
        // since members go after the body.
        RunStart::ResetForPlay();
        StoreFolder::Forget();
        CareerStore::ForgetVolatile();
        RunLedgerStore::ForgetVolatile();
        std::error_code ignored;
        // The error_code overload does not throw on a failed removal, which in a destructor would
        // end the whole test program.
        std::filesystem::remove_all(Root, ignored);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) World.Step(Frame);
    }
    // Steps until the director is ready again (or the frames run out).
    void Settle(int maxFrames = 2000) {
        // A director that is ready already costs no frame. Running out of the 2000 frames (33 s of
        // game time) is not reported, so a caller that depends on it checks Ready.
        for (int i = 0; i < maxFrames && !Director.Ready(); ++i) Step();
    }

    // The commands of the session's log, one echo line each, without the header.
    std::vector<std::string> Commands() const {
        std::vector<std::string> lines;
        const std::string text = Director.Session()->Log().Serialize();
        std::size_t start = 0;
        // Only text closed by a newline is a line: "a\nb\nc" gives a and b, and an empty row gives
        // an empty string.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    std::filesystem::path Root;
    // Declared ahead of World, so it is destroyed after it and the clock lambda does not read a
    // dead field.
    std::int64_t Clock = 639000000000000000;
    Engine::World World;
    Engine::GameObject& BoardObject = World.CreateObject("Board");
    BoardView& View = BoardObject.AddComponent<BoardView>();
    BoardInput& Drag = BoardObject.AddComponent<BoardInput>();
    Engine::GameObject& DirectorObject = World.CreateObject("Director");
    GameDirector& Director = DirectorObject.AddComponent<GameDirector>();
};

}  // namespace Ombrel::Game::Testing
