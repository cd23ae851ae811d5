/*
 * Checks the helpers that build and strip rich text markup by comparing whole strings. Most cases
 * sit in one table whose texts are made as the table is filled, and a single loop then compares
 * them. Ranges that do not fit the text are checked apart, since they throw and have no result to
 * compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/RichText.h"

namespace {

using quorrix::RichText;

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// One row: a name for the failure message, the text a helper made, and the text it should have
// made.
struct Case {
    const char* name;
    std::string made;
    std::string expected;
};

TEST(RichTextTest, EachBuilderWrapsItsTags) {
    // The alpha of 0.5 is 127.5 of 255 and is expected as 80 in hexadecimal, which is 128, so
    // channels round to the nearest value.
    const glm::vec4 halfBlue{0.0f, 0.0f, 1.0f, 0.5f};
    // The range helpers count their end differently. From 1 to 3 in "abcdef", bold and underline
    // include the character at 3 and give "bcd", while colour stops before it and gives "bc".
    const Case cases[] = {
        {"colour", RichText::ColorText("Hi", kRed), "<color=#FF0000FF>Hi</color=#FF0000FF>"},
        {"colour, bold", RichText::ColorText("Hi", kRed, true), "<b><color=#FF0000FF>Hi</color=#FF0000FF></b>"},
        {"colour, italic", RichText::ColorText("Hi", kRed, false, true), "<i><color=#FF0000FF>Hi</color=#FF0000FF></i>"},
        {"colour text", RichText::ColorText("Hi", "#94B6EC"), "<color=#94B6EC>Hi</color=#94B6EC>"},
        {"half alpha", RichText::ColorText("x", halfBlue), "<color=#0000FF80>x</color=#0000FF80>"},
        {"bold", RichText::BoldText("x"), "<b>x</b>"},
        {"italic", RichText::ItalicText("x"), "<i>x</i>"},
        {"underline", RichText::UnderlineText("x"), "<u>x</u>"},
        {"mark", RichText::MarkText("x", kRed), "<mark=#FF0000FF>x</mark=#FF0000FF>"},
        {"size", RichText::ResizeText("x", 80), "<size=%80>x</size>"},
        {"bold range, last inside", RichText::BoldTextRange("abcdef", 1, 3), "a<b>bcd</b>ef"},
        {"underline range", RichText::UnderlineTextRange("abcdef", 0, 0), "<u>a</u>bcdef"},
        {"colour range, first after", RichText::ColorTextRange("abcdef", kRed, 1, 3, false),
         "a<color=#FF0000FF>bc</color=#FF0000FF>def"},
        {"colour range, bold", RichText::ColorTextRange("abcdef", kRed, 1, 3, true),
         "a<color=#FF0000FF><b>bc</b></color=#FF0000FF>def"},
        {"colour range, all styles", RichText::ColorTextRange("abcdef", kRed, 0, 6, true, true, true),
         "<color=#FF0000FF><b><i><u>abcdef</b></i></u></color=#FF0000FF>"},
        {"clear", RichText::Clear("<b>x</b><color=#FF0000FF>y</color=#FF0000FF>"), "xy"},
        {"clear colour", RichText::ClearColor("<b><color=red>x</color=red></b>"), "<b>x</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.expected) << c.name;
}

TEST(RichTextTest, ARangeOutsideTheTextIsRefused) {
    // The text has indices 0 to 2, so an end of 5 is outside it.
    EXPECT_THROW(RichText::BoldTextRange("abc", 1, 5), std::out_of_range);
    // Here the start is what is wrong: a negative index must throw and not be wrapped or clamped.
    EXPECT_THROW(RichText::ColorTextRange("abc", kRed, -1, 2, false), std::out_of_range);
}

}  // namespace
