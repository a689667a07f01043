/*
 * Records a run's decisions and turns them into line-based echo text and back. The recording
 * methods funnel through Append and Touch, so the end tick keeps up with the latest tick they are
 * given. Serialize writes a header line, the settings, then the commands in the order given. Parse
 * walks the same text line by line, hands each line to Fields for checked reading, and gathers
 * everything in locals. The log is built only after the last line has been read, so a bad line
 * throws before any log exists.
 */
#include "core/command_log.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/boss_script.h"
#include "core/errors.h"
#include "core/plain_text.h"

namespace Ombrel::Core {
namespace {

using PlainText::IsWhite;
using PlainText::Trim;

bool HasWhite(std::string_view s) {
    return std::any_of(s.begin(), s.end(), IsWhite);
}

// The fields of one echo line, each read with its line number for the error messages.
class Fields {
  public:
    // The tokens are views into the text given to Parse, so a Fields object must not outlive that
    // text.
    Fields(std::vector<std::string_view> tokens, std::size_t lineNumber)
        : _tokens(std::move(tokens)), _line(lineNumber) {}

    std::size_t Count() const { return _tokens.size(); }
    // Needs at least one token; Parse skips blank lines before it builds a Fields.
    std::string_view Head() const { return _tokens[0]; }

    std::string_view Token(std::size_t i) const {
        if (i >= _tokens.size()) throw IndexError(Where("Missing field"));
        return _tokens[i];
    }

    // An optional trailing word that must not hold white space (the header lines are one word).
    std::string Word(std::size_t i) const {
        // An empty ruleset or build is written as a bare header word with a trailing blank. Parse
        // trims that blank away, so the absent field has to read back as an empty string, not as
        // an error.
        if (i >= _tokens.size()) return {};
        if (HasWhite(_tokens[i])) Fail("White space inside a field");
        return std::string(_tokens[i]);
    }

    // The bounds are 64 bits wide so that the value can be compared before it is narrowed. With
    // the defaults, "-2147483648" passes and "2147483648" is out of range.
    std::int32_t Int(std::size_t i, std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int64_t max = std::numeric_limits<std::int32_t>::max()) const {
        auto [negative, magnitude] = Number(i);
        // Any magnitude beyond 2^63 is out of every signed field's range.
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) OutOfRange(i);
        std::int64_t value =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        if (value < min || value > max) OutOfRange(i);
        return static_cast<std::int32_t>(value);
    }

    std::uint64_t UInt64(std::size_t i) const {
        auto [negative, magnitude] = Number(i);
        // "-0" still reads as 0; any other negative number is out of range.
        if (negative && magnitude != 0) OutOfRange(i);
        return magnitude;
    }

  private:
    // An invariant integer: surrounding white space and one leading sign allowed, digits only.
    std::pair<bool, std::uint64_t> Number(std::size_t i) const {
        // Token throws for an absent field before Malformed or OutOfRange can index the token list
        // unchecked.
        std::string_view s = Trim(Token(i));
        bool negative = false;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            negative = s.front() == '-';
            s.remove_prefix(1);
        }
        // Catches an empty field as well as a lone sign. A second sign, as in "+-5", fails the
        // digit test below instead.
        if (s.empty()) Malformed(i);
        std::uint64_t magnitude = 0;
        bool overflow = false;
        for (char c : s) {
            if (c < '0' || c > '9') Malformed(i);
            auto digit = static_cast<std::uint64_t>(c - '0');
            // Tests whether the next digit still fits before multiplying. At 1844674407370955161 a
            // further 5 gives the largest 64-bit value and passes, while a 6 sets the flag. The
            // unsigned wrap that follows does no harm, since a flagged result is never returned.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
            magnitude = magnitude * 10 + digit;
        }
        // Reported after the scan, so a long run of digits with a letter in it still reads as malformed.
        if (overflow) OutOfRange(i);
        return {negative, magnitude};
    }

    std::string Where(const std::string& what) const {
        return what + " on echo line " + std::to_string(_line) + ".";
    }
    [[noreturn]] void Fail(const std::string& what) const { throw FormatError(Where(what)); }
    [[noreturn]] void Malformed(std::size_t i) const {
        Fail("Malformed number '" + std::string(_tokens[i]) + "'");
    }
    [[noreturn]] void OutOfRange(std::size_t i) const {
        Fail("Number '" + std::string(_tokens[i]) + "' out of range");
    }

    std::vector<std::string_view> _tokens;
    std::size_t _line;
};

void RefuseWhite(std::string_view value, const char* paramName, const char* message) {
    if (HasWhite(value)) throw ArgumentError(paramName, message);
}

}  // namespace

CommandLog::CommandLog(std::uint64_t seed, std::string rulesetVersion)
    : _seed(seed), _rulesetVersion(std::move(rulesetVersion)) {
    // Checks the member, because the parameter has already been moved from.
    RefuseWhite(_rulesetVersion, "rulesetVersion", "A ruleset version cannot contain white space.");
}

void CommandLog::SetBuildId(std::string buildId) {
    // Checked before the assignment, so a refused id leaves the earlier one in place.
    RefuseWhite(buildId, "buildId", "A build id cannot contain white space.");
    _buildId = std::move(buildId);
}

void CommandLog::Append(const Command& command) {
    _commands.push_back(command);
    Touch(command.Tick);
}

void CommandLog::Move(std::int32_t tick, Coord from, Coord to) {
    Append(Command(tick, CommandKind::Move, from, to));
}

void CommandLog::End(std::int32_t tick, WeaveEndReason reason) {
    // A close for another reason is not logged as a command, but the run still lasted until this
    // tick.
    if (reason == WeaveEndReason::Voluntary)
        Append(Command(tick, CommandKind::EndWeave, Coord(), Coord()));
    else
        Touch(tick);
}

void CommandLog::Pool(std::int32_t tick, StoneType type, bool charged) {
    // The stone type travels as its index in From.X, the number that Serialize writes and Parse
    // checks against the range 0 to lastType.
    Append(Command(tick, charged ? CommandKind::Charge : CommandKind::Pool,
                   Coord(StoneTypes::IndexOf(type), 0), Coord()));
}

void CommandLog::Stage(std::int32_t tick, std::int32_t stage) {
    Append(Command(tick, CommandKind::NextStage, Coord(stage, 0), Coord()));
}

void CommandLog::Thaw(std::int32_t tick, std::int32_t until) {
    Append(Command(tick, CommandKind::Thaw, Coord(until, 0), Coord()));
    // Append has only covered the tick at which the pause began. Thaw(100, 400) must leave the end
    // tick at 400 or later.
    Touch(until);
}

void CommandLog::Touch(std::int32_t tick) {
    // The end tick never moves back, so an earlier tick has no effect here.
    _endTick = std::max(_endTick, tick);
}

std::string CommandLog::Serialize() const {
    std::string out;
    auto line = [&out](std::string text) {
        out += text;
        out += '\n';
    };
    auto n = [](auto value) { return std::to_string(value); };
    line(std::string(Magic) + " " + n(Format));
    line("seed " + n(_seed));
    line("ruleset " + _rulesetVersion);
    line("stage " + n(StartingStage));
    // Written only when set; without the line Parse keeps its default of false.
    if (WithBoss) line("boss 1");
    line("build " + _buildId);
    line("end " + n(_endTick));
    for (const Command& c : _commands) {
        switch (c.Kind) {
            case CommandKind::Move:
                // A move at tick 120 from (2,3) to (3,3) becomes "m 120 2 3 3 3", the field order
                // in which Parse reads it.
                line("m " + n(c.Tick) + " " + n(c.From.X) + " " + n(c.From.Y) + " " + n(c.To.X) + " " +
                     n(c.To.Y));
                break;
            case CommandKind::NextStage:
                line("s " + n(c.Tick) + " " + n(c.From.X));
                break;
            case CommandKind::Pool:
                line("p " + n(c.Tick) + " " + n(c.From.X));
                break;
            case CommandKind::Charge:
                line("c " + n(c.Tick) + " " + n(c.From.X));
                break;
            // A first token of its own: readers that predate it skip the line.
            case CommandKind::Thaw:
                line("t " + n(c.Tick) + " " + n(c.From.X));
                break;
            // EndWeave lands here and carries nothing but its tick. A new command kind needs a
            // case of its own, or it would be written as an end of the weave.
            default:
                line("e " + n(c.Tick));
                break;
        }
    }
    return out;
}

CommandLog CommandLog::Parse(std::string_view text) {
    const std::size_t firstEnd = text.find('\n');
    // Only the start of the first line is compared; the format number after it is not read. Text
    // without a line break is taken whole as the header and yields a log with the default values.
    if (!text.substr(0, firstEnd).starts_with(Magic)) throw FormatError("Not an Ombrel echo.");

    std::uint64_t seed = 0;
    std::string version;
    std::string build;
    std::int32_t stage = 1;
    bool boss = false;
    std::int32_t end = 0;
    std::vector<Command> commands;

    constexpr std::int64_t lastType = StoneTypes::Count - 1;
    std::size_t lineNumber = 1;
    std::size_t start = firstEnd;
    while (start != std::string_view::npos) {
        ++start;
        ++lineNumber;
        const std::size_t lineEnd = text.find('\n', start);
        // On the last line lineEnd is npos, and substr cuts the oversized length down to the rest
        // of the text.
        const std::string_view line = Trim(text.substr(start, lineEnd - start));
        start = lineEnd;
        if (line.empty()) continue;

        // Fields are split at every single blank, so a doubled blank leaves an empty, malformed field.
        const Fields f(PlainText::Split(line, ' '), lineNumber);
        // A line with an unknown first word matches no branch below and is skipped. If a header
        // word is repeated, the later line wins.
        const std::string_view head = f.Head();
        // Fields are read left to right into locals, so an error names the first bad field.
        if (head == "m") {
            const std::int32_t tick = f.Int(1);
            const std::int32_t fromX = f.Int(2);
            const std::int32_t fromY = f.Int(3);
            const std::int32_t toX = f.Int(4);
            const std::int32_t toY = f.Int(5);
            commands.emplace_back(tick, CommandKind::Move, Coord(fromX, fromY), Coord(toX, toY));
        } else if (head == "s" || head == "p" || head == "c") {
            const std::int32_t tick = f.Int(1);
            const bool stageLine = head == "s";
            const std::int32_t value = stageLine ? f.Int(2, 1, BossScript::Stages) : f.Int(2, 0, lastType);
            const CommandKind kind = stageLine     ? CommandKind::NextStage
                                     : head == "p" ? CommandKind::Pool
                                                   : CommandKind::Charge;
            commands.emplace_back(tick, kind, Coord(value, 0), Coord());
        } else if (head == "t") {
            const std::int32_t tick = f.Int(1);
            const std::int32_t until = f.Int(2);
            commands.emplace_back(tick, CommandKind::Thaw, Coord(until, 0), Coord());
        } else if (head == "e") {
            commands.emplace_back(f.Int(1), CommandKind::EndWeave, Coord(), Coord());
        } else if (head == "end") {
            end = f.Int(1);
        } else if (head == "boss") {
            // The count is tested first, so a bare "boss" line means false instead of raising an
            // error for an absent field.
            boss = f.Count() > 1 && f.Token(1) == "1";
        } else if (head == "seed") {
            seed = f.UInt64(1);
        } else if (head == "build") {
            build = f.Word(1);
        } else if (head == "stage") {
            stage = f.Int(1, 1, BossScript::Stages);
        } else if (head == "ruleset") {
            version = f.Word(1);
        }
    }

    CommandLog log(seed, std::move(version));
    log.StartingStage = stage;
    log.WithBoss = boss;
    // Set directly, since Word has already refused white space with a FormatError that names the
    // line.
    log._buildId = std::move(build);
    // The end tick is kept as the text gives it, not worked out again from the commands.
    log._endTick = end;
    log._commands = std::move(commands);
    return log;
}

}  // namespace Ombrel::Core
