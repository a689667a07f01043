#pragma once

#include <string>
#include <vector>

#include "core/progression/run_ledger.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/label.h"
#include "game/screens/screen_text.h"

namespace Ombrel::Game {

// The table of the run ledger on the title's rankings page. It has no group of its own: the page
// that holds it is shown and hidden by the title.
class RankingsScreen : public Engine::Component {
  public:
    // One line of the table, set in the scene; any part may be missing.
    struct Row {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<Engine::Label> Rank;
        Engine::Ref<Engine::Label> Stage;
        Engine::Ref<Engine::Label> Time;
        Engine::Ref<Engine::Label> Score;
        Engine::Ref<Engine::Label> Note;
    };

    Engine::Ref<Engine::Label> Header;
    // Its object is active only while the ledger has no runs.
    Engine::Ref<Engine::Label> Empty;
    std::vector<Row> Rows;
    // The best run's row.
    Engine::Colour Gold = ScreenText::Rgb(232, 197, 106);
    // Other scored runs.
    Engine::Colour Parchment = ScreenText::Rgb(236, 227, 207);
    // Unscored runs, the dash of an unscored score, every note.
    Engine::Colour Muted = ScreenText::Rgb(154, 143, 122);

    // Fills the table from the ledger; none counts as an empty one.
    void Show(const Core::RunLedger* ledger);
    void Show(const Core::RunLedger& ledger) { Show(&ledger); }
    const Core::RunLedger& Ledger() const { return _ledger; }
    // How many rows hold a run.
    int Filled() const { return _filled; }

    // "Stage N" below the fifth stage, "True Form" at it.
    static std::string StageText(const Core::RunRecord& run);

  private:
    void Fill(const Row& row, int index, const Core::RunRecord& run) const;

    Core::RunLedger _ledger;
    int _filled = 0;
};

}  // namespace Ombrel::Game
