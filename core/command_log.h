#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/coord.h"
#include "core/stone_type.h"
#include "core/weave_state.h"

namespace Ombrel::Core {

// Thaw: play resumed at From.X after the board time since Tick went unwatched (the boss's pending
// tell then gets its full lead); the game does it on its own timing, so it is logged like a decision.
enum class CommandKind : std::int32_t {
    Move = 0,
    EndWeave = 1,
    NextStage = 2,
    Pool = 3,
    Charge = 4,
    Thaw = 5
};

// One decision of the player at a tick. From carries the source cell of a move, (stage, 0) for a
// stage change and (stone type index, 0) for a pool use; To is the target cell of a move.
struct Command {
    std::int32_t Tick = 0;
    CommandKind Kind = CommandKind::Move;
    Coord From;
    Coord To;

    constexpr Command() = default;
    // A command of a kind at a tick, with the cells it names (moves only).
    constexpr Command(std::int32_t tick, CommandKind kind, Coord from, Coord to)
        : Tick(tick), Kind(kind), From(from), To(to) {}

    constexpr bool operator==(const Command&) const = default;
};

// The player's commands of one run with what is needed to replay them, and its echo text. Only
// decisions are logged; whatever the clock does is reproduced by advancing to each command's tick.
class CommandLog {
  public:
    // The echo text's header word and the format version it writes.
    static constexpr std::string_view Magic = "ombrel-echo";
    static constexpr std::int32_t Format = 1;

    // The version is written into the echo's header line, so it may hold no white space.
    CommandLog(std::uint64_t seed, std::string rulesetVersion);

    // What a replay needs besides the commands: the seed, the ruleset's version, the build.
    std::uint64_t Seed() const { return _seed; }
    const std::string& RulesetVersion() const { return _rulesetVersion; }
    const std::string& BuildId() const { return _buildId; }
    // Refuses white space: a build id holding a line break or a blank could forge header lines.
    void SetBuildId(std::string buildId);
    // The last tick the run reached, and the commands in the order they were given.
    std::int32_t EndTick() const { return _endTick; }
    const std::vector<Command>& Commands() const { return _commands; }

    // The stage the run began at and whether it fought bosses; both go into the echo.
    std::int32_t StartingStage = 1;
    bool WithBoss = false;

    // Records a move that was not rejected.
    void Move(std::int32_t tick, Coord from, Coord to);
    // Only a close the player asked for is a command; every other close just extends the end tick.
    void End(std::int32_t tick, WeaveEndReason reason);
    // Records a pool use that was not refused.
    void Pool(std::int32_t tick, StoneType type, bool charged);
    // Records a change of stage.
    void Stage(std::int32_t tick, std::int32_t stage);
    // Board time stood unwatched from tick until until; the end tick covers until.
    void Thaw(std::int32_t tick, std::int32_t until);
    // Moves the end tick on to tick without a command.
    void Touch(std::int32_t tick);

    // The echo text: a header line, then one line per command.
    std::string Serialize() const;
    // Reads echo text back. Throws FormatError for a foreign first line ("Not an Ombrel echo."), a
    // malformed or out-of-range number, a stone type or stage outside its range, and white space
    // inside the build id or ruleset version, and IndexError for a missing field; never returns a
    // partly read log.
    static CommandLog Parse(std::string_view text);

  private:
    void Append(const Command& command);

    std::uint64_t _seed;
    std::string _rulesetVersion;
    std::string _buildId;
    std::int32_t _endTick = 0;
    std::vector<Command> _commands;
};

}  // namespace Ombrel::Core
