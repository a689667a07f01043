/*
 * Cuts text into trimmed lines and lines into words, all views into the caller's text, which must
 * outlive them.
 */
#include "core/progression/progression_text.h"

#include "core/plain_text.h"

namespace Ombrel::Core::ProgressionText {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view raw : PlainText::Split(text, '\n')) {
        std::string_view line = PlainText::Trim(raw);
        // Tested after trimming, so lines of blanks go too.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
    return PlainText::Split(line, ' ');
}

}  // namespace Ombrel::Core::ProgressionText
