/*
 * Builds upper-case and counted texts as new strings, leaving the caller's own text untouched.
 */
#include "game/screens/screen_text.h"

namespace Ombrel::Game::ScreenText {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string Counted(long long count, std::string_view word) {
    std::string text = std::to_string(count) + " " + std::string(word);
    // Zero takes the S as well: 0 and "RUN" give "0 RUNS".
    if (count != 1) text += "S";
    return text;
}

}  // namespace Ombrel::Game::ScreenText
