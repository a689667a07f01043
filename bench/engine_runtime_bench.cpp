// The cost of one frame of the world's loop: objects with one updating component each.

#include <benchmark/benchmark.h>

#include "engine/runtime/world.h"

namespace {

using namespace Ombrel::Engine;

class Drifter : public Component {
  protected:
    void Update() override {
        Transform& t = GetTransform();
        const Vector3 p = t.LocalPosition();
        t.SetLocalPosition({p.x + static_cast<float>(GetWorld().GetTime().DeltaTime()), p.y, p.z});
    }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("drifter").AddComponent<Drifter>();
    for (auto _ : state) world.Step(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(2000);

// Routines add to the frame too: each object also waits a frame at a time.
class Waiter : public Component {
  protected:
    void Start() override { StartRoutine(Loop()); }

  private:
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
};

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("waiter").AddComponent<Waiter>();
    world.Step(0);
    for (auto _ : state) world.Step(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(2000);

}  // namespace
