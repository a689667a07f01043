/*
 * Keeps its own copy of the given ledger and writes it into labels that already exist: a header, a
 * notice for an empty ledger and one row per run while rows last. Row i shows run i, so the
 * ledger's order decides the ranks and which run is painted as the best.
 */
#include "game/screens/rankings_screen.h"

#include <algorithm>

namespace Ombrel::Game {

namespace {
constexpr const char* Dash = "\xE2\x80\x94";
}

std::string RankingsScreen::StageText(const Core::RunRecord& run) {
    return run.Stage < 5 ? "Stage " + std::to_string(run.Stage) : "True Form";
}

void RankingsScreen::Show(const Core::RunLedger* ledger) {
    _ledger = ledger ? *ledger : Core::RunLedger{};
    const int runs = _ledger.Count();
    // With 12 runs and 10 rows this is 10, while the header still counts 12.
    _filled = std::min(runs, static_cast<int>(Rows.size()));

    if (Header) {
        std::string text;
        if (const Core::RunHandle best = _ledger.Best()) {
            text = ScreenText::Counted(runs, "RUN") + std::string(ScreenText::Dot) + "BEST  " +
                   (best->Scored ? std::to_string(best->Score) : StageText(*best));
        }
        Header->Text = std::move(text);
    }
    if (Empty) Empty->Owner().SetActive(runs == 0);

    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        const int index = static_cast<int>(i);
        if (row.Root) row.Root->SetActive(index < runs);
        // Rows past the last run are only switched off; what they showed before stays underneath.
        if (index < runs) Fill(row, index, *_ledger.Runs()[i]);
    }
}

void RankingsScreen::Fill(const Row& row, int index, const Core::RunRecord& run) const {
    // The first place is tested before Scored, so an unscored run on top is gold too, except for
    // its dash.
    const Engine::Colour colour = index == 0 ? Gold : run.Scored ? Parchment : Muted;
    ScreenText::Set(row.Rank, std::to_string(index + 1), colour);
    ScreenText::Set(row.Stage, StageText(run), colour);
    ScreenText::Set(row.Time, Core::RunLedger::TimeText(run.Ms), colour);
    if (run.Scored) {
        ScreenText::Set(row.Score, std::to_string(run.Score), colour);
    } else {
        ScreenText::Set(row.Score, Dash, Muted);
    }
    // Waves is shown one higher than it is stored: 3 reads "wave 4".
    ScreenText::Set(row.Note, run.Scored ? "wave " + std::to_string(run.Waves + 1) : std::string(), Muted);
}

}  // namespace Ombrel::Game
