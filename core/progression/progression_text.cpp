#include "core/progression/progression_text.h"

namespace Ombrel::Core::ProgressionText {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view raw : Split(text, '\n')) {
        std::string_view line = Trim(raw);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
    return Split(line, ' ');
}

}  // namespace Ombrel::Core::ProgressionText
