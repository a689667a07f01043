/*
 * Checks the log of a player's decisions and the line-based text it is stored in. Calls on the log
 * add commands and move its end tick; serializing writes header lines first and then one line per
 * command, and parsing rebuilds an equal log. The reader accepts more than the writer produces, so
 * the leniency tests parse a variant and compare its reserialized form with the standard text. The
 * refusal tests fix the error type, the message and the line number, and the last test guards the
 * header fields against text that would break the line format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_log.h"
#include "core/errors.h"

namespace Ombrel::Core {
namespace {

// The header for seed 42 with a boss. The space after "build" stays even though the value is
// empty.
const std::string Header = "ombrel-echo 1\nseed 42\nruleset 0.2.0\nstage 1\nboss 1\nbuild \nend 4000\n";

TEST(CommandLogTest, SerializesTheRunOfTheExampleByteForByte) {
    CommandLog log(42, "0.2.0");
    log.WithBoss = true;
    log.Move(1200, Coord(2, 3), Coord(3, 3));
    log.Pool(2500, StoneType::Defense, false);
    // Moves the end tick to 4000 without adding a command, which is why the header says "end 4000"
    // while the last command is at 2500.
    log.Touch(4000);
    EXPECT_EQ(log.Serialize(), Header + "m 1200 2 3 3 3\np 2500 1\n");
}

TEST(CommandLogTest, LogsOnlyThePlayersDecisions) {
    CommandLog log(7, "0.2.0");
    log.Move(100, Coord(0, 0), Coord(1, 0));
    // The next four closes are not the player's choice, so none becomes a command. The voluntary
    // one further down does, as an "e" line.
    log.End(2100, WeaveEndReason::Timer);
    log.End(2200, WeaveEndReason::ClosingMove);
    log.End(2300, WeaveEndReason::ForcedClose);
    log.End(2400, WeaveEndReason::Detonation);
    EXPECT_EQ(log.Commands().size(), 1u);
    EXPECT_EQ(log.EndTick(), 2400);  // every close still stretches the log

    log.End(2500, WeaveEndReason::Voluntary);
    log.Pool(2600, StoneType::Rune, true);
    log.Stage(2700, 3);
    log.Touch(100);  // the end tick never goes back
    // Commands without a board position keep their argument in the x of the first coordinate: 4
    // for the Rune type, 3 for the stage. The unused coordinates stay at their default.
    const std::vector<Command> expected = {
        Command(100, CommandKind::Move, Coord(0, 0), Coord(1, 0)),
        Command(2500, CommandKind::EndWeave, Coord(), Coord()),
        Command(2600, CommandKind::Charge, Coord(4, 0), Coord()),
        Command(2700, CommandKind::NextStage, Coord(3, 0), Coord()),
    };
    EXPECT_EQ(log.Commands(), expected);
    EXPECT_EQ(log.EndTick(), 2700);
    // Without a boss the "boss" line is left out altogether, not written as 0.
    EXPECT_EQ(log.Serialize(),
              "ombrel-echo 1\nseed 7\nruleset 0.2.0\nstage 1\nbuild \nend 2700\n"
              "m 100 0 0 1 0\ne 2500\nc 2600 4\ns 2700 3\n");
}

TEST(CommandLogTest, ReadsBackWhatItWrites) {
    // The largest unsigned 64-bit value, 2^64 - 1; reading the seed as a signed number would fail
    // on it.
    CommandLog log(18446744073709551615ull, "0.2.0");
    log.WithBoss = true;
    log.SetBuildId("A1+A2+D1");
    // The smallest 32-bit integer is spelled as a subtraction because 2147483648 on its own does
    // not fit in an int.
    log.Move(-5, Coord(-2147483647 - 1, 2147483647), Coord(5, 5));
    log.End(10, WeaveEndReason::Voluntary);
    // Tick 0 comes after tick 10 here: reading must accept ticks that run backwards.
    log.Stage(0, 5);
    log.Pool(20, StoneType::Attack, false);
    log.Pool(30, StoneType::Arcane, true);
    log.Touch(2147483647);

    const CommandLog back = CommandLog::Parse(log.Serialize());
    EXPECT_EQ(back.Seed(), log.Seed());
    EXPECT_EQ(back.RulesetVersion(), "0.2.0");
    EXPECT_EQ(back.StartingStage, 1);
    EXPECT_TRUE(back.WithBoss);
    EXPECT_EQ(back.BuildId(), "A1+A2+D1");
    EXPECT_EQ(back.EndTick(), 2147483647);
    EXPECT_EQ(back.Commands(), log.Commands());
    EXPECT_EQ(back.Serialize(), log.Serialize());
}

TEST(CommandLogTest, ANoBossLogWithAnEmptyBuildReadsBackSo) {
    CommandLog log(1, "");
    const std::string text = log.Serialize();
    EXPECT_EQ(text, "ombrel-echo 1\nseed 1\nruleset \nstage 1\nbuild \nend 0\n");
    const CommandLog back = CommandLog::Parse(text);
    EXPECT_FALSE(back.WithBoss);
    EXPECT_EQ(back.BuildId(), "");
    EXPECT_EQ(back.RulesetVersion(), "");
}

struct Accepted {
    const char* name;
    std::string text;
};

TEST(CommandLogTest, AcceptsTheTextsOtherWritersMayProduce) {
    const std::string body = "m 1200 2 3 3 3\np 2500 1\n";
    std::string crlf;
    // Turns each line feed into a carriage return and line feed and copies other characters as
    // they are.
    for (char c : Header + body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Fields are split at single spaces and then trimmed, so a tab next to a number is harmless.
    // Lines with an unknown first word are skipped and surplus fields ignored. In the last case a
    // 9 after the first word is accepted, and the later of the two "boss" lines wins.
    const std::vector<Accepted> cases = {
        {.name = "CRLF line ends", .text = crlf},
        {.name = "a leading plus", .text = Header + "m +1200 +2 3 3 +3\np 2500 +1\n"},
        {.name = "white space around a number", .text = Header + "m 1200\t 2 3 3 3\np 2500 1\n"},
        {.name = "unknown and blank lines",
         .text = Header + "\nnote hello there\n   \nm 1200 2 3 3 3\nx\np 2500 1\n\n"},
        {.name = "extra fields and no last line end", .text = Header + "m 1200 2 3 3 3 9 9\np 2500 1"},
        {.name = "header lines in another order",
         .text = "ombrel-echo 9\nend 4000\nbuild\nboss 0\nboss 1\nstage 1\nruleset 0.2.0\n"
                 "seed 42\n" +
                 body},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLog log = CommandLog::Parse(c.text);
        // Comparing the rewritten text checks header, commands and end tick in one go, and shows
        // that the odd spelling is not kept.
        EXPECT_EQ(log.Serialize(), Header + body);
    }
}

TEST(CommandLogTest, ReadsEdgeValues) {
    // A minus sign is not refused as such: -0 is a valid unsigned zero, while -1 is out of range.
    EXPECT_EQ(CommandLog::Parse("ombrel-echo 1\nseed -0\n").Seed(), 0u);
    EXPECT_EQ(CommandLog::Parse("ombrel-echo\nend -2147483648\n").EndTick(), -2147483647 - 1);
    EXPECT_EQ(CommandLog::Parse("ombrel-echo 1\nstage 5\n").StartingStage, 5);
    // The flag is on only for a "1".
    EXPECT_FALSE(CommandLog::Parse("ombrel-echo 1\nboss\n").WithBoss);
    EXPECT_FALSE(CommandLog::Parse("ombrel-echo 1\nboss 2\n").WithBoss);
    // The last line wins in this direction too: a later 0 switches the flag off again.
    EXPECT_FALSE(CommandLog::Parse("ombrel-echo 1\nboss 1\nboss 0\n").WithBoss);
}

struct Rejected {
    std::string text;
    std::string message;
    bool missing = false;  // a missing field, an index error rather than a format error
};

TEST(CommandLogTest, RefusesMalformedText) {
    const std::string head = "ombrel-echo 1\n";
    const std::vector<Rejected> cases = {
        {.text = "Not an Ombrel echo.\n", .message = "Not an Ombrel echo."},
        {.text = "", .message = "Not an Ombrel echo."},
        {.text = " ombrel-echo 1\n", .message = "Not an Ombrel echo."},
        {.text = "seed 42\nombrel-echo 1\n", .message = "Not an Ombrel echo."},
        {.text = head + "m 1200 2 3 3\n", .message = "Missing field on echo line 2.", .missing = true},
        {.text = head + "end\n", .message = "Missing field on echo line 2.", .missing = true},
        {.text = head + "seed 1\n\np 10\n", .message = "Missing field on echo line 4.", .missing = true},
        {.text = head + "t 5\n", .message = "Missing field on echo line 2.", .missing = true},
        {.text = head + "\nm 1200  2 3 3 3\n", .message = "Malformed number '' on echo line 3."},
        {.text = head + "m 12x0 2 3 3 3\n", .message = "Malformed number '12x0' on echo line 2."},
        {.text = head + "m 1200 2 3 3 +\n", .message = "Malformed number '+' on echo line 2."},
        {.text = head + "e 1e3\n", .message = "Malformed number '1e3' on echo line 2."},
        {.text = head + "p 2500 5\n", .message = "Number '5' out of range on echo line 2."},
        {.text = head + "c 2500 -1\n", .message = "Number '-1' out of range on echo line 2."},
        {.text = head + "s 0 6\n", .message = "Number '6' out of range on echo line 2."},
        {.text = head + "s 0 0\n", .message = "Number '0' out of range on echo line 2."},
        {.text = head + "stage 9\n", .message = "Number '9' out of range on echo line 2."},
        {.text = head + "m 2147483648 0 0 0 0\n",
         .message = "Number '2147483648' out of range on echo line 2."},
        {.text = head + "end -2147483649\n", .message = "Number '-2147483649' out of range on echo line 2."},
        {.text = head + "seed -1\n", .message = "Number '-1' out of range on echo line 2."},
        {.text = head + "seed 18446744073709551616\n",
         .message = "Number '18446744073709551616' out of range on echo line 2."},
        {.text = head + "e 99999999999999999999999999x\n",
         .message = "Malformed number '99999999999999999999999999x' on echo line 2."},
        {.text = head + "build a\tb\n", .message = "White space inside a field on echo line 2."},
        {.text = head + "ruleset 0.2\v0\n", .message = "White space inside a field on echo line 2."},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CommandLog::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const FormatError& e) {
            // Each handler checks the flag as well as the message, so a right message carried by
            // the wrong error type still fails.
            EXPECT_FALSE(c.missing) << "a format error for a missing field";
            EXPECT_EQ(std::string(e.what()), c.message);
        } catch (const IndexError& e) {
            EXPECT_TRUE(c.missing) << "an index error for a field that is there";
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CommandLogTest, RefusesHeaderTextThatWouldForgeLines) {
    CommandLog log(42, "0.2.0");
    // Each id contains white space. "A1\nseed 9" would put a second seed line into the header, and
    // since later lines win, the log would read back with another seed.
    for (const char* id : {"A1\nseed 9", "A1 A2", "A1\t", "\r"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(log.SetBuildId(id), ArgumentError);
        // A refused id leaves the previous one in place, here still the empty string.
        EXPECT_EQ(log.BuildId(), "");
    }
    log.SetBuildId("A1+B2");
    EXPECT_EQ(log.BuildId(), "A1+B2");
    // The constructor applies the same rule to the ruleset version, so no log with a broken header
    // can be built this way.
    EXPECT_THROW(CommandLog(1, "0.2.0\nseed 7"), ArgumentError);
    EXPECT_THROW(CommandLog(1, "0.2 .0"), ArgumentError);
}

}  // namespace
}  // namespace Ombrel::Core
