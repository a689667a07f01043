/*
 * Keeps finished runs in ranked order and turns them into and out of line-based text.
 * RunRecord::Compare alone sets the ranking, and both Add and Parse append and then sort by it, so
 * the list is in order whenever either returns. Serialize and Parse share one fixed order of words
 * in a run line, and a change to one needs the same change in the other. Parse makes new records,
 * so RankOf does not find them through handles held from before.
 */
#include "core/progression/run_ledger.h"

#include <algorithm>
#include <optional>

#include "core/plain_text.h"
#include "core/progression/progression_text.h"

namespace Ombrel::Core {

namespace Text = ProgressionText;
namespace chr = std::chrono;

namespace {

// 7 becomes "07"; longer numbers are not cut.
std::string TwoDigits(std::int64_t value) {
    std::string text = Text::Decimal(value);
    return text.size() < 2 ? "0" + text : text;
}

// "yyyy-MM-ddTHH:mm:ssZ", the whole seconds of a UTC time.
std::string DateText(chr::sys_seconds when) {
    // Floor, not truncation, keeps the time of day from going negative before 1970: one second
    // before the epoch is 23:59:59 on the day before.
    const chr::sys_days day = chr::floor<chr::days>(when);
    const chr::year_month_day date(day);
    const chr::hh_mm_ss<chr::seconds> time(when - day);
    std::string year = Text::Decimal(static_cast<int>(date.year()));
    // Pads to the four digits ReadDate insists on: 987 becomes "0987".
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return year + "-" + TwoDigits(static_cast<unsigned>(date.month())) + "-" +
           TwoDigits(static_cast<unsigned>(date.day())) + "T" + TwoDigits(time.hours().count()) + ":" +
           TwoDigits(time.minutes().count()) + ":" + TwoDigits(time.seconds().count()) + "Z";
}

// The reverse of DateText, exactly in that form and for a real calendar date, else none.
std::optional<chr::sys_seconds> ReadDate(std::string_view word) {
    // A "d" stands for any digit; every other character must match itself.
    constexpr std::string_view form = "dddd-dd-ddTdd:dd:ddZ";
    if (word.size() != form.size()) return std::nullopt;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = word[i] >= '0' && word[i] <= '9';
        if (form[i] == 'd' ? !digit : word[i] != form[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        // The dereference relies on the loop above: each slice holds digits only, so Integer has a
        // value.
        return *Text::Integer<int>(word.substr(at, length));
    };
    const chr::year_month_day date{chr::year(number(0, 4)), chr::month(static_cast<unsigned>(number(5, 2))),
                                   chr::day(static_cast<unsigned>(number(8, 2)))};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // The pattern alone would let through 30 February, hour 24 or second 60.
    if (date.year() < chr::year(1) || !date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return chr::sys_days(date) + chr::hours(h) + chr::minutes(m) + chr::seconds(s);
}

// Puts the larger value first: 5 against 3 gives -1.
template <class T>
int Descending(T a, T b) {
    return a == b ? 0 : (a > b ? -1 : 1);
}

}  // namespace

int RunRecord::Compare(const RunRecord& a, const RunRecord& b) {
    if (a.Scored != b.Scored) return a.Scored ? -1 : 1;
    // The flags are equal by now, so a score counts only between two scored runs; unscored ones go
    // straight on to the stage. A scored run with 0 points still ranks before any unscored run.
    if (a.Scored && a.Score != b.Score) return Descending(a.Score, b.Score);
    if (a.Stage != b.Stage) return Descending(a.Stage, b.Stage);
    if (a.Ms != b.Ms) return Descending(a.Ms, b.Ms);
    return Descending(a.When, b.When);
}

void RunLedger::Sort() {
    // Stable, so runs equal in every key keep the order they came in and a newcomer goes last.
    std::stable_sort(_runs.begin(), _runs.end(),
                     [](const RunHandle& a, const RunHandle& b) { return RunRecord::Compare(*a, *b) < 0; });
}

std::vector<RunHandle> RunLedger::Add(RunHandle run) {
    std::vector<RunHandle> pushedOut;
    // A null handle must not get in, since sorting and Serialize dereference every entry.
    if (!run) return pushedOut;
    _runs.push_back(std::move(run));
    Sort();
    // Keep is public and may be changed; a negative value counts as 0, which pushes out every run.
    const auto keep = static_cast<std::size_t>(std::max(0, Keep));
    // More than one run can go at once, after Parse read more than Keep or after Keep was lowered.
    while (_runs.size() > keep) {
        pushedOut.push_back(_runs.back());
        _runs.pop_back();
    }
    return pushedOut;
}

std::int32_t RunLedger::RankOf(const RunHandle& run) const {
    if (!run) return 0;
    // Compares pointers, so an equal copy of a record is not found.
    for (std::size_t i = 0; i < _runs.size(); ++i)
        if (_runs[i] == run) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::string RunLedger::Serialize() const {
    std::string text = "ledger " + Text::Decimal(Version) + "\n";
    for (const RunHandle& run : _runs) {
        // Writes twelve words. An empty build id becomes "-", because a blank at the line's end
        // would be trimmed on reading, leaving eleven words and a skipped line.
        text += "run " + Text::Decimal(run->Id) + " " + DateText(run->When) + " " +
                Text::Decimal(run->StartStage) + " " + Text::Decimal(run->Stage) + " " +
                Text::Decimal(run->Ms) + " " + (run->Scored ? "1" : "0") + " " + Text::Decimal(run->Score) +
                " " + Text::Decimal(run->Waves) + " " + Text::Decimal(run->Escalation) + " " +
                Text::Decimal(run->Seed) + " " + (run->BuildId.empty() ? "-" : run->BuildId) + "\n";
    }
    return text;
}

RunLedger RunLedger::Parse(std::string_view text, std::int32_t* skipped) {
    RunLedger ledger;
    std::int32_t unread = 0;
    for (std::string_view line : Text::Lines(text)) {
        const auto words = Text::Words(line);
        // Lines gives no empty line, so there is a first word to look at.
        if (words[0] == "ledger") continue;
        ++unread;  // until the line is read whole
        // Words past the twelfth are ignored, not refused.
        if (words.size() < 12 || words[0] != "run") continue;
        const auto id = Text::Integer<std::int64_t>(words[1]);
        const auto when = ReadDate(words[2]);
        const auto startStage = Text::Integer<std::int32_t>(words[3]);
        const auto stage = Text::Integer<std::int32_t>(words[4]);
        const auto ms = Text::Integer<std::int32_t>(words[5]);
        const auto score = Text::Integer<std::int32_t>(words[7]);
        const auto waves = Text::Integer<std::int32_t>(words[8]);
        const auto escalation = Text::Integer<std::int32_t>(words[9]);
        const auto seed = Text::Integer<std::uint64_t>(words[10]);
        // One bad number or date drops the whole line, which then stays counted in unread.
        if (!id || !when || !startStage || !stage || !ms || !score || !waves || !escalation || !seed)
            continue;
        auto run = std::make_shared<RunRecord>();
        run->Id = *id;
        run->When = *when;
        run->StartStage = *startStage;
        run->Stage = *stage;
        run->Ms = *ms;
        // Not checked like the other fields: anything but "1" reads as unscored.
        run->Scored = words[6] == "1";
        run->Score = *score;
        run->Waves = *waves;
        run->Escalation = *escalation;
        run->Seed = *seed;
        // Trimmed, since as the last word written it would lose white space at its end on the next read.
        const std::string_view buildId = PlainText::Trim(words[11]);
        run->BuildId = buildId == "-" ? std::string() : std::string(buildId);
        ledger._runs.push_back(std::move(run));
        --unread;
    }
    if (skipped) *skipped = unread;
    // The text may list runs in any order, so the ranking is made anew here.
    ledger.Sort();
    return ledger;
}

// Rounds down to whole seconds. 3,725,000 ms is 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5
// seconds, shown as "1:02:05".
std::string RunLedger::TimeText(std::int64_t ms) {
    const std::int64_t t = std::max<std::int64_t>(0, ms);
    const std::int64_t hours = t / 3'600'000;
    const std::int64_t minutes = t / 60'000 - hours * 60;
    const std::int64_t seconds = t / 1'000 - (t / 60'000) * 60;
    // The leading part is not padded: 65,000 ms gives "1:05".
    if (t < 3'600'000) return Text::Decimal(minutes) + ":" + TwoDigits(seconds);
    return Text::Decimal(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace Ombrel::Core
