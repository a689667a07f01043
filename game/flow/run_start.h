#pragma once
// The choice the title hands to the board, and one lesson to the next: it outlives scene loads, so
// it is process-wide. Out-of-range stages and lessons are clamped, never refused.

#include <string_view>

namespace Ombrel::Engine {
class World;
}

namespace Ombrel::Game {

// The two scenes, by the names they are registered under.
struct AppScenes {
    static constexpr std::string_view Title = "Title";
    static constexpr std::string_view Board = "Board";
};

class RunStart {
  public:
    static constexpr std::string_view SeenKey = "ombrel.tutorial.seen";

    // The stage the next run starts from (1..5).
    static inline int Stage = 1;
    // Index into the lessons of the lesson to play; -1 = none.
    static inline int Lesson = -1;
    // After this lesson go on to the next one (and after the last, to a run).
    static inline bool Chain = false;
    // The board plays the run's entrance once.
    static inline bool Entrance = false;

    static bool InTutorial() { return Lesson >= 0; }

    static void At(int stage, bool entrance);
    static void BeginTutorial(int lesson, bool chain);
    static void EndTutorial();
    // Reads the entrance flag and clears it.
    static bool TakeEntrance();

    // Whether a lesson was ever completed or skipped, from the current world's preferences; false
    // without a world.
    static bool TutorialSeen();
    // Stored and flushed at once: the player must not be sent through the lessons again after a crash.
    static void SetTutorialSeen(bool seen);

    static void ResetForPlay();
    // Makes the world run ResetForPlay once play starts, before the first scene loads.
    static void Install(Engine::World& world);
};

}  // namespace Ombrel::Game
