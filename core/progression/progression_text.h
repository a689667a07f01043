#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Ombrel::Core::ProgressionText {

// The career and ledger files are line based. A reader takes every line trimmed of white
// space at both ends (so "\r\n" endings read like "\n") and skips the empty ones.
std::vector<std::string_view> Lines(std::string_view text);

// Words are separated by single blanks; two blanks in a row give an empty word, which no
// number or name matches, so such a line is skipped by its reader.
std::vector<std::string_view> Words(std::string_view line);

// A whole word as a decimal integer of type T: an optional sign, then digits, nothing else;
// none when malformed or outside T's range. std::from_chars ignores the locale, so a file
// written on one phone reads the same on another.
template <class T>
std::optional<T> Integer(std::string_view word) {
    static_assert(std::is_integral_v<T>);
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word.front() == '-') return std::nullopt;
    }
    T value{};
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value, 10);
    if (word.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Invariant decimal text of an integer: no grouping, a minus sign only when negative.
template <class T>
std::string Decimal(T value) {
    static_assert(std::is_integral_v<T>);
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Values read from a file can be anything a 32-bit number holds; sums of them are made in
// 64 bits and brought back into range rather than left to wrap.
constexpr std::int32_t Clamp32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace Ombrel::Core::ProgressionText
