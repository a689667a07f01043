#pragma once

#include <string_view>
#include <vector>

namespace Ombrel::Core::PlainText {

// The ASCII white space of the rules' text formats: blank, tab, line feed, vertical tab, form
// feed and carriage return (so "\r\n" line ends trim like "\n").
constexpr bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text without blanks, tabs and line ends at either end.
constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Splits at every separator, keeping empty pieces.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace Ombrel::Core::PlainText
