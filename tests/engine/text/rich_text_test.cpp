/*
 * Checks ParseRichText, which splits tagged label text into runs of one size, style and colour,
 * and DecodeUtf8, which turns bytes into codepoints. A run holds no text itself: First and Count
 * point into the Text of the same result. Parse and Describe flatten the runs into short strings,
 * so a table of cases can compare whole results and a failure prints something readable.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace Ombrel::Engine {
namespace {

// A run written as "text|size|b|#rrggbbaa" for compact expectations.
std::string Describe(const RichTextRuns& parsed, const RichTextRuns::Run& run) {
    std::string text;
    // First and Count are in codepoints, not bytes. Anything outside ASCII is shown as a question
    // mark.
    for (char32_t c : parsed.Text.substr(run.First, run.Count)) text += c < 128 ? static_cast<char>(c) : '?';
    char colour[16];
    // Adding a half rounds to the nearest byte: 80 in hex is stored as 128/255, and if that times
    // 255 came to 127.9999, plain truncation would print 7f.
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x%02x", static_cast<int>(run.Colour.r * 255 + 0.5f),
                  static_cast<int>(run.Colour.g * 255 + 0.5f), static_cast<int>(run.Colour.b * 255 + 0.5f),
                  static_cast<int>(run.Colour.a * 255 + 0.5f));
    return text + "|" + std::to_string(static_cast<int>(run.Size + 0.5f)) + "|" +
           (run.Style == FontStyle::Bold ? "b" : "r") + "|" + colour;
}

std::vector<std::string> Parse(const std::string& text) {
    RichTextRuns parsed;
    // With a label size of 100 a percentage reads as its own result: 60% gives 60, and 46% nested
    // inside it gives 46, not 27.6. The true turns markup on.
    ParseRichText(text, 100, FontStyle::Regular, Engine::Colour::White(), true, parsed);
    std::vector<std::string> out;
    for (const RichTextRuns::Run& run : parsed.Runs) out.push_back(Describe(parsed, run));
    return out;
}

TEST(RichTextTest, ParsesTagsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // A six-digit colour gets full alpha. A tag whose value is refused stays in the text with its
    // brackets, which covers inf and nan too, although C's own number parsing accepts both words.
    const Case cases[] = {
        {.text = "plain", .runs = {"plain|100|r|#ffffffff"}},
        {.text = "<size=60%>The Weave slips</size>\nScore",
         .runs = {"The Weave slips|60|r|#ffffffff", "\nScore|100|r|#ffffffff"}},
        {.text = "<size=24>abs</size>", .runs = {"abs|24|r|#ffffffff"}},
        // Percentages are of the label's size, also when nested, and closing restores the outer size.
        {.text = "<size=60%>a<size=46%>b</size>c</size>d",
         .runs = {"a|60|r|#ffffffff", "b|46|r|#ffffffff", "c|60|r|#ffffffff", "d|100|r|#ffffffff"}},
        {.text = "<color=#FF8000>warm</color> <color=#00ff0080>half</color>",
         .runs = {"warm|100|r|#ff8000ff", " |100|r|#ffffffff", "half|100|r|#00ff0080"}},
        {.text = "<b>bold <size=50%>small</size></b> plain",
         .runs = {"bold |100|b|#ffffffff", "small|50|b|#ffffffff", " plain|100|r|#ffffffff"}},
        // Kinds nest on their own: closing the size keeps the colour.
        {.text = "<color=#ff0000><size=50%>x</color>y</size>",
         .runs = {"x|50|r|#ff0000ff", "y|50|r|#ffffffff"}},
        // Not markup: shown as written.
        {.text = "a < b > c", .runs = {"a < b > c|100|r|#ffffffff"}},
        {.text = "<size=big>x", .runs = {"<size=big>x|100|r|#ffffffff"}},
        {.text = "<color=red>x", .runs = {"<color=red>x|100|r|#ffffffff"}},
        {.text = "<i>x</i>", .runs = {"<i>x</i>|100|r|#ffffffff"}},
        {.text = "x <size=50%", .runs = {"x <size=50%|100|r|#ffffffff"}},
        {.text = "<size=-5>x", .runs = {"<size=-5>x|100|r|#ffffffff"}},
        {.text = "<size=inf>x", .runs = {"<size=inf>x|100|r|#ffffffff"}},
        {.text = "<size=nan%>x", .runs = {"<size=nan%>x|100|r|#ffffffff"}},
        // A stray closing tag is dropped; an open tag runs to the end.
        {.text = "</size>a<b>b", .runs = {"a|100|r|#ffffffff", "b|100|b|#ffffffff"}},
        {.text = "", .runs = {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.runs) << c.text;
}

TEST(RichTextTest, PlainModeKeepsTagsAsText) {
    RichTextRuns parsed;
    // The false turns markup off, so the tags come out as ordinary characters in a single run.
    ParseRichText("<b>x</b>", 10, FontStyle::Regular, Engine::Colour::White(), false, parsed);
    ASSERT_EQ(parsed.Runs.size(), 1u);
    EXPECT_EQ(parsed.Text.substr(parsed.Runs[0].First, parsed.Runs[0].Count), U"<b>x</b>");
}

// The codepoints of UTF-8 text.
std::u32string Decoded(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

TEST(RichTextTest, DecodesUtf8AndReplacesMalformedBytes) {
    // Two-byte and three-byte sequences. C2 B7, for one, gives 2 * 64 + 55 = 183, the middle dot.
    EXPECT_EQ(Decoded("a\xC2\xB7\xC3\x97\xE2\x80\x94\xE2\x88\x92"), U"a·×—−");
    EXPECT_EQ(Decoded("\xF0\x9F\x99\x82"), U"\U0001F642");
    EXPECT_EQ(Decoded("a\xFFz"), U"a\uFFFDz");
    // The missing third byte costs one replacement for each byte present, not one for the
    // sequence.
    EXPECT_EQ(Decoded("\xE2\x80"), U"\uFFFD\uFFFD") << "a truncated sequence";
    // Plain bit arithmetic would make these two bytes U+002F, a slash that has a one-byte form, so
    // the longer form is refused.
    EXPECT_EQ(Decoded("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong encoding";
    // The bits spell U+D800, a UTF-16 surrogate half, which is not a character of its own.
    EXPECT_EQ(Decoded("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
}

}  // namespace
}  // namespace Ombrel::Engine
