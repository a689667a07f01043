/*
 * Drives a World through scene loads and checks the order in which components wake, update and are
 * destroyed. The fixture registers two scene builders whose Noter components write every callback
 * into one shared journal, and the tests compare that journal after loads and steps. A load asked
 * for by the test itself between frames happens at once, while one asked for from a component's
 * callback waits until Step reaches the end of a frame. Ref handles show which objects outlived a
 * load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/world.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Engine {
namespace {

using ::testing::ElementsAre;

using Journal = std::vector<std::string>;

// Records its own callbacks as "tag:Callback" lines. It keeps a reference to the journal, not a
// copy, so the journal must outlive every Noter.
class Noter : public Component {
  public:
    Noter(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    std::string Wired;  // set by the builder after AddComponent; Awake must already see it

  protected:
    // The value of Wired goes into the line, so an Awake that ran before the builder's assignment
    // would show up as "wired=" with nothing after it.
    void Awake() override { _journal.push_back(_tag + ":Awake wired=" + Wired); }
    void Update() override { _journal.push_back(_tag + ":Update"); }
    void OnDestroy() override { _journal.push_back(_tag + ":OnDestroy"); }

  private:
    Journal& _journal;
    std::string _tag;
};

// Asks for a scene load from its Update, once.
class Loader : public Component {
  public:
    explicit Loader(std::string scene) : _scene(std::move(scene)) {}

  protected:
    void Update() override {
        // Without this flag each further Update would ask for the load again.
        if (_asked) return;
        _asked = true;
        GetWorld().LoadScene(_scene);
    }

  private:
    std::string _scene;
    bool _asked = false;
};

struct Scenes : ::testing::Test {
    // Declared before world and so destroyed after it: a Noter that writes while the world is
    // being torn down still finds its journal.
    Journal journal;
    World world;

    void SetUp() override {
        world.RegisterScene("Title", [this](World& w) {
            auto& title = w.CreateObject("TitleScreen");
            // Wired is assigned only after AddComponent has returned, so "wired=yes" in the
            // journal proves that Awake waits at least that long.
            title.AddComponent<Noter>(journal, "title").Wired = "yes";
            title.AddComponent<Loader>("Board");
        });
        world.RegisterScene(
            "Board", [this](World& w) { w.CreateObject("Board").AddComponent<Noter>(journal, "board"); });
    }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsTheKeptObject) {
    auto& music = world.CreateObject("Music");
    music.AddComponent<Noter>(journal, "music");
    world.KeepAcrossLoads(music);
    // A Ref tests false once its object has been destroyed, so it can be checked after the load,
    // when a plain reference might dangle.
    Ref<GameObject> musicRef = music;
    ASSERT_TRUE(world.LoadSceneNow("Title"));
    EXPECT_EQ(world.ActiveScene(), "Title");
    EXPECT_THAT(journal, ElementsAre("music:Awake wired=", "title:Awake wired=yes"))
        << "a builder's wiring is in place before Awake";
    Ref<GameObject> title = world.FindObject("TitleScreen");

    // Cleared so that the next comparison holds only what this one frame did.
    journal.clear();
    world.Step(0.016);
    // The Loader asked during Update; the rest of the frame still ran on the old scene.
    EXPECT_THAT(journal,
                ElementsAre("music:Update", "title:Update", "title:OnDestroy", "board:Awake wired="));
    EXPECT_EQ(world.ActiveScene(), "Board");
    EXPECT_FALSE(title);
    EXPECT_TRUE(musicRef);
    EXPECT_NE(world.FindObject("Board"), nullptr);

    journal.clear();
    // The board was built at the end of the previous frame, so its first Update comes here; the
    // kept music goes on updating and does not wake again.
    world.Step(0.016);
    EXPECT_THAT(journal, ElementsAre("music:Update", "board:Update"));
}

// A kept object cannot stay under a parent that the next load destroys, so KeepAcrossLoads
// detaches it; here the bed leaves the board and Parent() becomes null.
TEST_F(Scenes, KeptChildIsLiftedToARootAndSurvives) {
    ASSERT_TRUE(world.LoadSceneNow("Board"));
    auto& child = world.FindObject("Board")->CreateChild("bed");
    Ref<GameObject> ref = child;
    world.KeepAcrossLoads(child);
    EXPECT_EQ(child.Parent(), nullptr);
    world.LoadSceneNow("Board");
    EXPECT_TRUE(ref);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
    Testing::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Board"));
    world.LoadScene("Nowhere");
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    // A full frame shows that the refused LoadScene left no request behind that would tear the
    // board down at the end of it.
    world.Step(0.016);
    EXPECT_EQ(world.ActiveScene(), "Board");
    EXPECT_NE(world.FindObject("Board"), nullptr);
    EXPECT_THAT(log.Texts(),
                ElementsAre("There is no scene named \"Nowhere\".", "There is no scene named \"Nowhere\"."));
}

// Inside a frame LoadSceneNow behaves as LoadScene does. Were it to act at once, the board would
// be destroyed while its own component's Update was still running.
TEST_F(Scenes, LoadingNowDuringAFrameWaitsForTheFrameToEnd) {
    ASSERT_TRUE(world.LoadSceneNow("Board"));
    class LoadsNow : public Component {
      protected:
        void Update() override { GetWorld().LoadSceneNow("Title"); }
    };
    world.FindObject("Board")->AddComponent<LoadsNow>();
    journal.clear();
    world.Step(0.016);
    EXPECT_THAT(journal, ElementsAre("board:Update", "board:OnDestroy", "title:Awake wired=yes"));
}

// Loads a scene from a callback outside the frame: during its scene's build, or on an app event.
class LoadsFromCallbacks : public Component {
  protected:
    void Awake() override { GetWorld().LoadSceneNow("Board"); }
    void OnApplicationPause(bool) override { GetWorld().LoadSceneNow("Title"); }
};

// Awake asks for Board while Loads is still being built, then the pause asks for Title. Neither
// load acts on the spot, and the single Step carries out the later request, so Title becomes
// active and not Board.
TEST_F(Scenes, LoadingNowFromACallbackWaitsForTheEndOfTheNextFrame) {
    world.RegisterScene("Loads",
                        [](World& w) { w.CreateObject("loads").AddComponent<LoadsFromCallbacks>(); });
    ASSERT_TRUE(world.LoadSceneNow("Loads"));
    EXPECT_EQ(world.ActiveScene(), "Loads") << "not torn down under its own Awake";
    EXPECT_NE(world.FindObject("loads"), nullptr);
    world.NotifyPause(true);
    EXPECT_EQ(world.ActiveScene(), "Loads");
    world.Step(0.016);
    EXPECT_EQ(world.ActiveScene(), "Title") << "the last request wins";
}

TEST_F(Scenes, StartHooksRunOnceWhenAsked) {
    int runs = 0;
    world.AddStartHook([&] { ++runs; });
    world.RunStartHooks();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Ombrel::Engine
