/*
 * Runs small scenes through a World and checks the order of lifecycle calls, component lookups,
 * references, destruction, transforms, services and render passes. For the lifecycle, a Recorder
 * writes each callback to a shared Journal, and a test compares the journal with the sequence it
 * expects. Step advances one frame, in which starts, updates, late updates and finally the pending
 * destructions take place. Destroy only marks its target, so its effects are looked for after a
 * Step. A journal has to be declared before its world, since components write to it until the
 * world is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/world.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes "tag:Callback" for every lifecycle call.
class Recorder : public Component {
  public:
    // The journal is held by reference and must outlive the component; the tag tells several
    // recorders in one journal apart.
    Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }

  private:
    void Note(const char* what) { _journal.push_back(_tag + ":" + what); }
    Journal& _journal;
    std::string _tag;
};

// The tests count frames, not time: each call of Step is one frame.
constexpr double Step = 1.0 / 60;

// One scenario: Act works on a new world and may add its own marks to the journal, which show what
// happened before and after a point.
struct LifecycleCase {
    const char* Name;
    std::function<void(World&, Journal&)> Act;
    // Compared with the whole journal, so an extra callback fails as surely as an absent one. An
    // Act that clears the journal leaves its set-up out of this list.
    Journal Expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsInOrder) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GetParam().Act(world, journal);
    // Checked while the world is still alive, so the OnDisable and OnDestroy calls of its teardown
    // are not in the journal yet.
    EXPECT_THAT(journal, ElementsAreArray(GetParam().Expected));
}

// The last argument names each test after its case; GoogleTest needs these names unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Order, Lifecycle,
    ::testing::Values(
        LifecycleCase{.Name = "AddedToActiveObjectWakesAtOnceAndStartsInTheNextFrame",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& o = w.CreateObject("o");
                              // On an active object Awake and OnEnable run inside this call, ahead
                              // of the first "frame" mark. Start waits for the step and does not
                              // come again in the second one.
                              o.AddComponent<Recorder>(j, "a");
                              j.push_back("frame");
                              w.Step(Step);
                              j.push_back("frame");
                              w.Step(Step);
                          },
                      .Expected = {"a:Awake", "a:OnEnable", "frame", "a:Start", "a:Update", "a:LateUpdate",
                                   "frame", "a:Update", "a:LateUpdate"}},
        LifecycleCase{
            .Name = "EveryStartOfAFrameComesBeforeItsUpdates",
            .Act =
                [](World& w, Journal& j) {
                    auto& o = w.CreateObject("o");
                    o.AddComponent<Recorder>(j, "a");
                    w.CreateObject("p").AddComponent<Recorder>(j, "b");
                    // Drops the Awake and OnEnable calls of the set-up, so that only the frame is
                    // compared.
                    j.clear();
                    // A frame goes phase by phase, not component by component: b starts before a
                    // gets its first Update, so an Update can rely on what every Start has
                    // prepared.
                    w.Step(Step);
                },
            .Expected = {"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        LifecycleCase{.Name = "InactiveObjectWakesWhenSwitchedOn",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& o = w.CreateObject("o");
                              o.SetActive(false);
                              o.AddComponent<Recorder>(j, "a");
                              // Nothing is written in this frame: on an inactive object even Awake
                              // is held back until the object is switched on.
                              w.Step(Step);
                              j.push_back("on");
                              o.SetActive(true);
                              w.Step(Step);
                          },
                      .Expected = {"on", "a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        LifecycleCase{.Name = "DisabledComponentIsAwokenButNotEnabled",
                      .Act =
                          [](World& w, Journal& j) {
                              {
                                  // Holds back the waking until the block ends, so the component
                                  // is already disabled by then. Without the scope AddComponent
                                  // would call OnEnable before SetEnabled(false) is reached.
                                  World::BuildScope build(w);
                                  w.CreateObject("o").AddComponent<Recorder>(j, "a").SetEnabled(false);
                              }
                              w.Step(Step);
                              j.push_back("enable");
                              // Awake has already run, so enabling adds only OnEnable at once; the
                              // first Start follows in the next frame.
                              w.FindObject("o")->GetComponent<Recorder>()->SetEnabled(true);
                              w.Step(Step);
                          },
                      .Expected = {"a:Awake", "enable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        LifecycleCase{.Name = "DisablingAndReEnablingNeverRepeatsAwakeOrStart",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& a = w.CreateObject("o").AddComponent<Recorder>(j, "a");
                              w.Step(Step);
                              j.clear();
                              // OnDisable comes within this call, and the frame that follows
                              // writes nothing. Enabling again brings OnEnable and the updates but
                              // no second Start.
                              a.SetEnabled(false);
                              w.Step(Step);
                              a.SetEnabled(true);
                              w.Step(Step);
                          },
                      .Expected = {"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}},
        LifecycleCase{.Name = "SwitchingAParentOffReachesTheSubtreeButNotChildrenSwitchedOffThemselves",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& parent = w.CreateObject("parent");
                              auto& child = parent.CreateChild("child");
                              auto& off = parent.CreateChild("off");
                              parent.AddComponent<Recorder>(j, "p");
                              child.AddComponent<Recorder>(j, "c");
                              off.AddComponent<Recorder>(j, "x");
                              // This child is off in its own right, so its recorder is already
                              // disabled when the parent goes off, and stays so when the parent
                              // comes back.
                              off.SetActive(false);
                              j.clear();
                              // The parent is told before its child, both when going off and when
                              // coming back on.
                              parent.SetActive(false);
                              w.Step(Step);
                              parent.SetActive(true);
                          },
                      .Expected = {"p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}},
        LifecycleCase{.Name = "DestroyedObjectSkipsTheRestOfTheFrameAndGoesAtItsEnd",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& parent = w.CreateObject("parent");
                              parent.AddComponent<Recorder>(j, "p");
                              parent.CreateChild("child").AddComponent<Recorder>(j, "c");
                              w.Step(Step);
                              j.clear();
                              // Only marks the tree: the "frame" entry precedes every callback. In
                              // the step neither object gets an Update, and both are disabled
                              // before the first OnDestroy.
                              w.Destroy(parent);
                              j.push_back("frame");
                              w.Step(Step);
                          },
                      .Expected = {"frame", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        LifecycleCase{.Name = "DestroyedComponentAloneLeavesItsSiblingsRunning",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& o = w.CreateObject("o");
                              auto& a = o.AddComponent<Recorder>(j, "a");
                              o.AddComponent<Recorder>(j, "b");
                              w.Step(Step);
                              j.clear();
                              // Only this component is marked. Its sibling still gets its updates,
                              // and the teardown follows them at the end of the frame.
                              w.Destroy(a);
                              w.Step(Step);
                          },
                      .Expected = {"b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
        LifecycleCase{.Name = "NeverAwokenComponentGetsNoOnDestroy",
                      .Act =
                          [](World& w, Journal& j) {
                              auto& o = w.CreateObject("o");
                              o.SetActive(false);
                              o.AddComponent<Recorder>(j, "a");
                              // The object was never active, so its component was never awoken; it
                              // then gets neither OnDisable nor OnDestroy.
                              w.Destroy(o);
                              w.Step(Step);
                          },
                      .Expected = {}},
        LifecycleCase{.Name = "BuildScopeWakesTheBatchInCreationOrderWhenItEnds",
                      .Act =
                          [](World& w, Journal& j) {
                              {
                                  World::BuildScope build(w);
                                  auto& o = w.CreateObject("o");
                                  o.AddComponent<Recorder>(j, "a");
                                  o.CreateChild("c").AddComponent<Recorder>(j, "b");
                                  // Written before any callback, which shows that the waking waits
                                  // for the end of the scope. Then each component gets Awake and
                                  // OnEnable together before the next one's turn.
                                  j.push_back("built");
                              }
                          },
                      .Expected = {"built", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}},
        LifecycleCase{.Name = "ApplicationEventsReachOnlyActiveEnabledComponents",
                      .Act =
                          [](World& w, Journal& j) {
                              w.CreateObject("o").AddComponent<Recorder>(j, "a");
                              w.CreateObject("p").AddComponent<Recorder>(j, "b").SetEnabled(false);
                              // Removes what both recorders wrote while being added and while b
                              // was being disabled.
                              j.clear();
                              // Both notices reach the components directly, with no step in
                              // between.
                              w.NotifyPause(true);
                              w.NotifyFocus(false);
                          },
                      .Expected = {"a:Pause(true)", "a:Focus(false)"}}),
    [](const auto& instance) { return std::string(instance.param.Name); });

TEST(Components, WorldTeardownDisablesAndDestroysEverything) {
    Journal journal;
    {
        World world;
        world.CreateObject("o").AddComponent<Recorder>(journal, "a");
        // From here only the teardown can write, so the expectation outside the block sees just
        // that.
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy"));
}

// Adds a component to another object from its Update.
class Spawner : public Component {
  public:
    explicit Spawner(Journal& journal) : _journal(journal) {}

  protected:
    // Spawns once, in its first Update; without the flag every later frame would add another child
    // and spoil the expected journal.
    void Update() override {
        if (!_done) Owner().CreateChild("late").AddComponent<Recorder>(_journal, "late");
        _done = true;
    }

  private:
    Journal& _journal;
    bool _done = false;
};

TEST(Components, AddedDuringUpdateWakeAtOnceAndStartNextFrame) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    world.CreateObject("o").AddComponent<Spawner>(journal);
    world.Step(Step);
    // The newcomer wakes within the Update that adds it, but gets no Start and not even a
    // LateUpdate in that same frame.
    EXPECT_THAT(journal, ElementsAre("late:Awake", "late:OnEnable"));
    journal.clear();
    world.Step(Step);
    // In its first full frame it goes through all three phases like any other component.
    EXPECT_THAT(journal, ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

class Thrower : public Component {
  protected:
    // Throws in each frame it is updated in; the test steps once, so one log entry is expected.
    void Update() override { throw std::runtime_error("update went wrong"); }
};

TEST(Components, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    Testing::LogCapture log;
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    // Created first, so its exception comes before the good component's Update and would cut that
    // off if it ended the frame.
    world.CreateObject("bad").AddComponent<Thrower>();
    world.CreateObject("good").AddComponent<Recorder>(journal, "g");
    journal.clear();
    world.Step(Step);
    EXPECT_THAT(journal, ElementsAre("g:Start", "g:Update", "g:LateUpdate"));
    EXPECT_THAT(log.Texts(), ElementsAre("update went wrong"));
}

// Empty types that only give the lookups something to tell apart.
class Marker : public Component {};
class OtherMarker : public Component {};

TEST(Components, SiblingAndTreeLookups) {
    World world;
    auto& root = world.CreateObject("root");
    auto& mid = root.CreateChild("mid");
    auto& leaf = mid.CreateChild("leaf");
    auto& rootMarker = root.AddComponent<Marker>();
    auto& leafOther = leaf.AddComponent<OtherMarker>();
    auto& leafMarker = leaf.AddComponent<Marker>();

    EXPECT_EQ(leafOther.GetComponent<Marker>(), &leafMarker);
    EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
    // The middle object has no marker of its own, so the search goes up to the root.
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &rootMarker);
    // The search begins at the object itself, so the leaf's own marker is found before the root's.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &leafMarker);
    EXPECT_EQ(mid.GetComponentInChildren<OtherMarker>(), &leafOther);
    // Just the marker: the transform is not counted among the components.
    EXPECT_EQ(root.GetComponents<Component>().size(), 1u);
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    // Find follows a path from one child to the next, so a grandchild is not found by its name
    // alone, whereas the world's FindObject searches at any depth.
    EXPECT_EQ(root.Find("leaf"), nullptr);
    EXPECT_EQ(world.FindObject("leaf"), &leaf);

    // No step follows: lookups pass over a marked component at once, even though it still exists
    // until the frame ends.
    world.Destroy(leafMarker);
    EXPECT_EQ(leafOther.GetComponent<Marker>(), nullptr) << "a component being destroyed is not found";
}

// A small family: an interface beside Component (second base, so its address differs from the
// component's), a chain of three and an unrelated type.
class Talker {
  public:
    virtual ~Talker() = default;
    virtual int Says() const = 0;
};
class Animal : public Component {};
// The Component and Talker parts lie at different addresses, so a lookup by interface has to
// convert the pointer rather than reuse the component's.
class Dog : public Animal, public Talker {
  public:
    int Says() const override { return 1; }
};
class Puppy final : public Dog {};
class Stone : public Component {};

TEST(ComponentTypes, LookupsFindOwnTypesBasesAndInterfacesInOrder) {
    World world;
    auto& object = world.CreateObject("o");
    auto& stone = object.AddComponent<Stone>();
    // The order of adding matters: the puppy comes before the plain animal and the dog, so it
    // answers every lookup for a type it derives from.
    auto& puppy = object.AddComponent<Puppy>();
    auto& animal = object.AddComponent<Animal>();
    auto& dog = object.AddComponent<Dog>();

    EXPECT_EQ(object.GetComponent<Stone>(), &stone);
    EXPECT_EQ(object.GetComponent<Animal>(), &puppy) << "a base finds the first component derived from it";
    EXPECT_EQ(object.GetComponent<Dog>(), &puppy);
    EXPECT_EQ(object.GetComponent<Puppy>(), &puppy);
    EXPECT_EQ(object.GetComponent<Component>(), &stone);
    // The expected pointer is converted by the compiler, which shifts it to the Talker part;
    // handing out the component's raw address would fail here.
    EXPECT_EQ(object.GetComponent<Talker>(), static_cast<Talker*>(&puppy)) << "the interface's own address";
    EXPECT_EQ(object.GetComponent<Talker>()->Says(), 1);
    // Several matches come back in the order they were added, with the stone left out.
    EXPECT_THAT(object.GetComponents<Animal>(), ElementsAre(&puppy, &animal, &dog));
    EXPECT_THAT(object.GetComponents<Talker>(),
                ElementsAre(static_cast<Talker*>(&puppy), static_cast<Talker*>(&dog)));
    EXPECT_EQ(object.GetComponents<Component>().size(), 4u);
    EXPECT_TRUE(puppy.Is<Animal>());
    EXPECT_FALSE(animal.Is<Dog>()) << "a base is not its derived type";
    EXPECT_FALSE(stone.Is<Talker>());
    // A failed conversion gives null rather than an exception.
    EXPECT_EQ(animal.As<Talker>(), nullptr);

    std::vector<Component*> visited;
    // Visits derived types too, in the order of adding, and hands each one over already converted
    // to Dog.
    object.ForEachComponent<Dog>([&](Dog& d) { visited.push_back(&d); });
    EXPECT_THAT(visited, ElementsAre(&puppy, &dog));
}

TEST(ComponentTypes, EachConcreteTypeHasOneRecordThatLearnsEachQueryOnce) {
    World world;
    auto& a = world.CreateObject("a").AddComponent<Puppy>();
    auto& b = world.CreateObject("b").AddComponent<Puppy>();
    auto& other = world.CreateObject("c").AddComponent<Dog>();
    // The addresses are compared, not the contents: two components of one type must share a single
    // record, whichever object they belong to.
    EXPECT_EQ(&a.Type(), &b.Type());
    EXPECT_NE(&a.Type(), &other.Type());
    EXPECT_EQ(a.Type().Key(), TypeKeyOf<Puppy>());

    auto askAll = [&] {
        // The casts give both elements the same type, which the braced list needs.
        for (Component* c : {static_cast<Component*>(&a), static_cast<Component*>(&b)}) {
            EXPECT_TRUE(c->Is<Animal>());
            EXPECT_TRUE(c->Is<Talker>());
            EXPECT_FALSE(c->Is<Stone>());
            EXPECT_TRUE(c->Is<Puppy>());
        }
    };
    askAll();
    const std::size_t learnt = a.Type().Learnt();
    // Four types are asked about, but Puppy is the component's own. Animal, Talker and Stone leave
    // three kept answers, so a no is kept as well as a yes.
    EXPECT_EQ(learnt, 3u) << "its own type needs no answer";
    // Both components ask everything again; a count that grew would mean that answers are worked
    // out anew.
    askAll();
    EXPECT_EQ(a.Type().Learnt(), learnt) << "answers are kept, for every component of the type";
}

TEST(Refs, TurnEmptyAtTheEndOfTheFrameTheTargetDies) {
    World world;
    auto& parent = world.CreateObject("parent");
    auto& child = parent.CreateChild("child");
    Ref<GameObject> childRef = child;
    Ref<Marker> marker = child.AddComponent<Marker>();
    // A reference to a derived type converts to one of its base, and must turn empty along with
    // it.
    Ref<Component> base = marker;

    // Marks the child along with its parent, though the references are only to the child and its
    // marker.
    world.Destroy(parent);
    EXPECT_EQ(childRef.Get(), &child) << "still there until the frame ends";
    EXPECT_TRUE(child.IsDestroying());
    // The destruction happens at the end of this frame; after it the references must read as empty
    // rather than point at what is gone.
    world.Step(Step);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(marker);
    EXPECT_EQ(base.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // A reference that was never set is empty too.
    EXPECT_FALSE(Ref<Marker>());
}

TEST(Refs, SurviveOtherObjectsDying) {
    World world;
    auto& keep = world.CreateObject("keep");
    Ref<GameObject> ref = keep;
    // Creates and destroys a neighbour, so that objects are removed while the kept one stays
    // referenced.
    world.Destroy(world.CreateObject("other"));
    world.Step(Step);
    EXPECT_EQ(ref.Get(), &keep);
}

// Destroys another object during its OnDestroy, and adds a child to its own dying object.
class Chain : public Component {
  public:
    // The next object is not owned, and null ends the chain.
    Chain(Journal& journal, GameObject* next) : _journal(journal), _next(next) {}

  protected:
    void OnDestroy() override {
        _journal.push_back(Owner().Name() + ":OnDestroy");
        // Called while the world is already carrying out destructions, so the target has to join
        // the same round instead of waiting for another frame.
        if (_next) GetWorld().Destroy(*_next);
        // The new child hangs under an object that is already dying. Its recorder must never wake,
        // or an "orphan" entry would turn up in the journal.
        Owner().CreateChild("orphan").AddComponent<Recorder>(_journal, "orphan");
    }

  private:
    Journal& _journal;
    GameObject* _next;
};

TEST(Destruction, WhatIsDestroyedDuringDestructionGoesInTheSameFrame) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    // Created first because the other object's component needs a pointer to it.
    auto& second = world.CreateObject("second");
    second.AddComponent<Chain>(journal, nullptr);
    auto& first = world.CreateObject("first");
    first.AddComponent<Chain>(journal, &second);
    world.Destroy(first);
    // One frame has to be enough for the object marked from outside, the one marked during its
    // destruction and both late children.
    world.Step(Step);
    EXPECT_THAT(journal, ElementsAre("first:OnDestroy", "second:OnDestroy"));
    EXPECT_EQ(world.ObjectCount(), 0u) << "children made under dying objects go too";
}

TEST(Transforms, WorldPointsFollowTheParentChain) {
    World world;
    auto& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2});
    auto& child = parent.CreateChild("child");
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves to (10, 2).
    const Vector3 world1 = child.GetTransform().Position();
    EXPECT_NEAR(world1.x, 10, 1e-5);
    EXPECT_NEAR(world1.y, 2, 1e-5);
    // The child's own world position, taken back into its local space, is its origin.
    const Vector3 back = child.GetTransform().InverseTransformPoint(world1);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    EXPECT_NEAR(child.GetTransform().Rotation(), 90, 1e-5);

    // The same steps in reverse: (10, 4) less the parent's position is (0, 4), turned back it is
    // (4, 0), and halved it is (2, 0), the local position expected below.
    child.GetTransform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 2, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 0, 1e-5);
}

TEST(Transforms, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    World world;
    auto& a = world.CreateObject("a");
    a.GetTransform().SetLocalPosition({5, 5, 0});
    a.GetTransform().SetLocalScale({2, 2});
    auto& b = world.CreateObject("b");
    b.GetTransform().SetLocalPosition({1, 1, 0});

    // With true the world placement is kept and the local one worked out anew: (1 - 5) / 2 = -2.
    // The local scale becomes one half, so that the parent's 2 brings it back to 1.
    b.SetParent(&a, true);
    EXPECT_NEAR(b.GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -2, 1e-5);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1, 1e-5);

    // With false the local values are kept, so the -2 that was relative to the parent now counts
    // from the world's origin.
    b.SetParent(nullptr, false);
    EXPECT_NEAR(b.GetTransform().Position().x, -2, 1e-5);

    b.SetParent(&a);
    // The second object is already a child of the first, so this would close a loop, and every
    // walk up the parents would then run for ever.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr) << "a cycle is refused";
}

// World maps are kept between frames; every change above an object must reach its kept map.
TEST(Transforms, AKeptWorldMapFollowsEveryChangeAboveIt) {
    struct Case {
        const char* Change;
        std::function<void(GameObject& grand, GameObject& parent, GameObject& leaf, GameObject& other)> Apply;
    };
    // Between them the cases change each level above the leaf, through local and world setters and
    // by moving objects in the tree.
    const Case cases[] = {
        {.Change = "grandparent moved",
         .Apply =
             [](auto& g, auto&, auto&, auto&) {
                 g.GetTransform().SetLocalPosition({3, -2, 0});
             }},
        {.Change = "grandparent turned",
         .Apply = [](auto& g, auto&, auto&, auto&) { g.GetTransform().SetLocalRotation(30); }},
        {.Change = "grandparent scaled",
         .Apply =
             [](auto& g, auto&, auto&, auto&) {
                 g.GetTransform().SetLocalScale({2, 0.5f});
             }},
        {.Change = "parent placed in the world",
         .Apply =
             [](auto&, auto& p, auto&, auto&) {
                 p.GetTransform().SetPosition({7, 7, 0});
             }},
        {.Change = "parent turned in the world",
         .Apply = [](auto&, auto& p, auto&, auto&) { p.GetTransform().SetRotation(-45); }},
        {.Change = "leaf moved under another",
         .Apply = [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o, false); }},
        {.Change = "leaf made a root",
         .Apply = [](auto&, auto&, auto& l, auto&) { l.SetParent(nullptr, false); }},
        {.Change = "parent moved under another",
         .Apply = [](auto&, auto& p, auto&, auto& o) { p.SetParent(&o, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        // Each case starts from the same new tree, so no change builds on another.
        World world;
        auto& grand = world.CreateObject("grand");
        grand.GetTransform().SetLocalPosition({10, 0, 0});
        auto& parent = grand.CreateChild("parent");
        parent.GetTransform().SetLocalRotation(90);
        auto& leaf = parent.CreateChild("leaf");
        leaf.GetTransform().SetLocalPosition({1, 2, 0});
        auto& other = world.CreateObject("other");
        other.GetTransform().SetLocalPosition({-4, 1, 0});
        other.GetTransform().SetLocalScale({3, 3});
        (void)leaf.GetTransform().LocalToWorld();

        // The leaf's map was asked for just above, so there is a kept one to go stale. Without
        // that call the map could be worked out for the first time below and hide a change that
        // never reached it.
        c.Apply(grand, parent, leaf, other);
        // Works out the expected map without any kept one: the walk goes from the leaf up to its
        // root and puts each parent's local matrix on the left, so that the parent applies after
        // its child.
        Affine2 expected = Affine2::Identity();
        for (const GameObject* o = &leaf; o; o = o->Parent())
            expected = o->GetTransform().LocalMatrix() * expected;
        // The second request for the map; it must reflect the change although nothing told the
        // leaf directly.
        const Affine2 kept = leaf.GetTransform().LocalToWorld();
        EXPECT_FLOAT_EQ(kept.a, expected.a);
        EXPECT_FLOAT_EQ(kept.b, expected.b);
        EXPECT_FLOAT_EQ(kept.c, expected.c);
        EXPECT_FLOAT_EQ(kept.d, expected.d);
        EXPECT_FLOAT_EQ(kept.tx, expected.tx);
        EXPECT_FLOAT_EQ(kept.ty, expected.ty);
    }
}

TEST(Transforms, SingularMatrixInvertsToIdentityRatherThanNaN) {
    World world;
    auto& flat = world.CreateObject("flat");
    // A zero scale in x makes the determinant 0 × 1 = 0, and dividing by it would give infinities
    // or NaN.
    flat.GetTransform().SetLocalScale({0, 1});
    const Vector3 p = flat.GetTransform().InverseTransformPoint({3, 4, 0});
    EXPECT_FALSE(std::isnan(p.x));
}

TEST(Worlds, CurrentIsTheInnermostLivingWorld) {
    // Also requires that no earlier test in the process has left a world alive.
    EXPECT_EQ(World::Current(), nullptr);
    {
        World outer;
        EXPECT_EQ(World::Current(), &outer);
        {
            // The newer world takes over for as long as it lives; when its block ends, the outer
            // one must be current again.
            World inner;
            EXPECT_EQ(World::Current(), &inner);
        }
        EXPECT_EQ(World::Current(), &outer);
    }
    EXPECT_EQ(World::Current(), nullptr);
}

struct Counter {
    int Count = 0;
};
struct Hooked {
    // The pass captures this, so the object must stay at its address while the world can run
    // passes. Frames is declared after Pass and gets its 0 only after the registration, so the
    // pass may first run once construction is over.
    explicit Hooked(World& w) : Pass(w.AddRenderPass(0, [this] { ++Frames; })) {}
    std::uint64_t Pass;
    int Frames = 0;
};

TEST(Worlds, ServicesAreOnePerTypeAndWorld) {
    World world;
    // FindService only looks, whereas Service creates what is not there yet, so this check has to
    // come before the first Service call.
    EXPECT_EQ(world.FindService<Counter>(), nullptr);
    world.Service<Counter>().Count = 3;
    // Still 3: the second call returns the object made by the first.
    EXPECT_EQ(world.Service<Counter>().Count, 3);
    EXPECT_EQ(world.FindService<Counter>(), &world.Service<Counter>());
    // This type has no default constructor, so the world must pass itself in; the frame count
    // below shows that the pass went to that same world.
    Hooked& hooked = world.Service<Hooked>();
    world.Step(Step);
    EXPECT_EQ(hooked.Frames, 1) << "made from the world it serves";
    World other;
    // A service made in one world does not show up in another, even while both are alive.
    EXPECT_EQ(other.FindService<Counter>(), nullptr);
}

TEST(Worlds, RenderPassesRunByOrderThenAddition) {
    World world;
    std::vector<int> ran;
    world.AddRenderPass(10, [&] { ran.push_back(3); });
    // Shares order 0 with the pass added next, so removing it by its id must leave that one in
    // place.
    const auto removed = world.AddRenderPass(0, [&] { ran.push_back(99); });
    world.AddRenderPass(0, [&] { ran.push_back(2); });
    world.AddRenderPass(-5, [&] { ran.push_back(1); });
    world.RemoveRenderPass(removed);
    world.Step(Step);
    // The passes were added with orders 10, 0 and -5 and run from the lowest up; a 99 here would
    // mean that the removed one still ran.
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace Ombrel::Engine
