#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bake/canvas.h"

namespace Ombrel::Bake {

// One boss's look: its name in file names, its hue, and the silhouette of its body (a polygon with Sides
// corners, or a star of −Sides points) with Motes orbiting it.
struct BossArt {
    std::string_view Name;
    float Hue;
    int Sides;
    int Motes;
};

// The five stage bosses, in stage order.
extern const std::array<BossArt, 5> Bosses;

// Loop: the idle loop. Attack: leads into a blow and ends in the loop's first pose. Idle, IdleAlt: short
// variations cut into the loop at a wrap. Recovery: after the blow lands. Appears, Defeated: the boss
// arriving and falling, between stages. Intro: the title's portrait intro.
enum class ClipKind { Loop, Attack, Idle, IdleAlt, Recovery, Appears, Defeated, Intro };

// One baked clip: its file name, picture size, rate, length in frames, and what it shows.
struct ClipSpec {
    std::string File;
    int Width, Height, FramesPerSecond, Frames;
    ClipKind Kind;
    int Boss;  // index into Bosses; unused for the intro
};

// Every clip the bake makes: per boss its loop, attack, two idle variations, recovery, arrival and fall,
// then the title's portrait intro.
std::vector<ClipSpec> Clips();

// Frame `frame` (0 .. Frames − 1) of the clip, as it is encoded.
Canvas ClipFrame(const ClipSpec& clip, int frame);

// The backdrop still of a boss (portrait; its top square matches the first frame of the boss's loop, over
// which the loop plays) and the empty arena still.
inline constexpr int StillWidth = 288, StillHeight = 512;
Canvas BossStill(int boss);
Canvas ArenaStill();

// Draws and encodes one clip into `folder`.
void BakeClip(const ClipSpec& clip, const std::filesystem::path& folder);

}  // namespace Ombrel::Bake
