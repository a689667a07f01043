#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/boss_script.h"
#include "core/coord.h"
#include "core/progression/lesson.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

// The four lessons, their scripted boards, and the ruleset, seed and boss they are played on.
// Board texts run from row 0 at the top; "A2" is an Attack special of tier 2 (it bursts its row)
// and "." a torn cell.
class Lessons {
  public:
    // The lessons' scripted boards, named for the lesson steps that deal them.
    static constexpr std::string_view Base =
        "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Weaving1 =
        "A S A M R A\nA A M R V S\nV M R A S A\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Weaving4 =
        "A S A M R A\nA A M A2 V S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Guard3 =
        "A S V M R A\nS V S R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Guard4 =
        "A S S M R A\nS S M S A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Vitality3 =
        "A V V M R A\nV M V R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Vitality4 =
        "A V V M R A\nV M V V A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Rune3 =
        "A R V M R A\nR M R V A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";
    static constexpr std::string_view Rune3Torn =
        "A R V M R A\nR M R V A S\nV M R A S V\nM R A S . M\nR A S V M R\nA S V M R A";

    // Every lesson session is dealt from this seed, so a lesson plays the same each time.
    static constexpr std::uint64_t Seed = 7;

    // The four lessons in order, built once on first use.
    static const std::vector<Lesson>& All();
    // The first lesson with that id (exact comparison), or null.
    static const Lesson* Find(std::string_view id);
    // A fresh default ruleset with the lessons' slower window: 6000 ms, shrinking by
    // 300 ms x (n-1)^2 to 3000 ms. No skill build.
    static Ruleset Rules();
    // A fresh practice boss.
    static BossScript Loom();

  private:
    static constexpr Coord C(std::int32_t x, std::int32_t y) { return Coord(x, y); }
    static std::vector<Lesson> Build();
};

}  // namespace Ombrel::Core
