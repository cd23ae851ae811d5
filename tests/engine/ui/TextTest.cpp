/*
 * Checks how marked-up text turns into runs, then into placed glyphs, and finally into quads. The
 * parser tests pass plain strings to ParseRichText and ParseColor and need no scene. The layout
 * tests put a Text component on an element of the fixture's canvas, set its size and string, and
 * then compare the glyph positions, the link hits or the draw list with what the string should
 * give.
 */
#include "engine/ui/Font.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class TextTest : public ui_test::UiTest {};

TEST(RichTextParserTest, SplitsRunsAtTheTagsAndKeepsUnknownOnes) {
    const RichText rich = ParseRichText(
        "a<b>b<i>c</i></b><color=#FF0000FF>d</color=#FF0000FF><size=%50>e</size><u>f</u> <x> "
        "<link=\"id1\">g</link><sprite name=iconexternallink>");
    // The runs are a, b, c, d, e, f, the unknown tag with its spaces, g and the sprite. This check
    // is fatal because the lines below index up to 8.
    ASSERT_EQ(rich.runs.size(), 9u);
    EXPECT_EQ(rich.runs[0].text, U"a");
    EXPECT_TRUE(rich.runs[1].bold && !rich.runs[1].italic);
    EXPECT_TRUE(rich.runs[2].bold && rich.runs[2].italic);
    EXPECT_EQ(rich.runs[3].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(rich.runs[4].sizeScale, 0.5f);
    EXPECT_TRUE(rich.runs[5].underline);
    EXPECT_EQ(rich.runs[6].text, U" <x> ");
    EXPECT_EQ(rich.runs[7].linkIndex, 0);
    EXPECT_EQ(rich.runs[8].spriteName, "iconexternallink");
    EXPECT_EQ(rich.linkIds, std::vector<std::string>{"id1"});
}

TEST(RichTextParserTest, ColoursInEveryWrittenForm) {
    // Eight digits carry alpha last: 80 in hex is 128, so alpha is 128/255. In the short form a
    // digit stands for a whole channel, and a missing alpha means 1.
    EXPECT_EQ(ParseColor("#00FF0080"), glm::vec4(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(ParseColor("#0F0"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ParseColor("white"), glm::vec4(1, 1, 1, 1));
    // Five digits match no colour form and G is no hex digit, so both give an empty result instead
    // of a colour.
    EXPECT_FALSE(ParseColor("#12345"));
    EXPECT_FALSE(ParseColor("#GGGGGG"));
}

TEST(RichTextParserTest, AnIndentTagIsTakenOutOfTheText) {
    const RichText rich = ParseRichText("\u2022<indent=6%>item</indent>");
    std::u32string text;
    // The removed tag may still split the text into several runs, so they are joined before
    // comparing.
    for (const auto& run : rich.runs) text += run.text;
    EXPECT_EQ(text, U"\u2022item");
}

TEST(RichTextParserTest, PlainModeKeepsTagsAsText) {
    const RichText rich = ParseRichText("<b>x</b>", false);
    ASSERT_EQ(rich.runs.size(), 1u);
    EXPECT_EQ(rich.runs[0].text, U"<b>x</b>");
}

TEST_F(TextTest, TheFontIsFoundAndMeasures) {
    ASSERT_TRUE(Font::Default().loaded());
    const Glyph& w = Font::Default().GetGlyph(FontStyle::Regular, U'W', 32);
    const Glyph& i = Font::Default().GetGlyph(FontStyle::Regular, U'i', 32);
    EXPECT_GT(w.advance, i.advance);
    EXPECT_GT(w.width * w.height, 0);
}

TEST_F(TextTest, WordsWrapInsideTheRectangle) {
    RectTransform& rt = Element("Label", {0, 0}, {120, 300});
    Text* text = rt.sceneObject().AddComponent<Text>();
    text->fontSize = 20;
    text->text = "one two three four five six";
    const auto& glyphs = text->Layout().glyphs;
    float top = glyphs.front().pen.y;
    // Starts at 1 because the first glyph already stands on a line.
    int lines = 1;
    for (const PlacedGlyph& g : glyphs) {
        // The slack of 0.01 absorbs rounding. A space may hang over the right edge by its own
        // advance, since a line can break after it.
        EXPECT_LE(g.pen.x + g.advance, rt.rect().x + rt.rect().width + 0.01f + (g.codepoint == U' ' ? g.advance : 0));
        // Local y grows upwards, so a smaller pen.y means that the glyph starts a new line.
        if (g.pen.y < top) {
            ++lines;
            top = g.pen.y;
        }
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(text->GetParsedText(), "one two three four five six");
}

TEST_F(TextTest, LinkUnderThePointerIsFound) {
    RectTransform& rt = Element("Label", {0, 0}, {400, 50});
    Text* text = rt.sceneObject().AddComponent<Text>();
    text->fontSize = 24;
    text->text = "see <link=\"https://example.org/a\"><u>the page</u></link> here";
    const auto& glyphs = text->Layout().glyphs;
    // The first p of the visible text is in "page", so the search lands inside the link.
    const auto inLink = std::find_if(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& g) { return g.codepoint == U'p'; });
    ASSERT_NE(inLink, glyphs.end());
    // Glyph cells are in the label's own space while the link queries take screen points, so both
    // centres go through this matrix.
    const glm::mat3 toScreen = rt.LocalToScreen();
    const glm::vec2 onLink = glm::vec2(toScreen * glm::vec3(inLink->cell.center(), 1.0f));
    // The front glyph is the s of "see", which comes before the link.
    const glm::vec2 onPlain = glm::vec2(toScreen * glm::vec3(glyphs.front().cell.center(), 1.0f));
    EXPECT_EQ(text->LinkAt(onLink), std::optional<std::string>("https://example.org/a"));
    EXPECT_EQ(text->FindIntersectingLink(onPlain), -1);
}

TEST_F(TextTest, DrawListHasOneQuadPerVisibleGlyphPlusUnderlines) {
    RectTransform& rt = Element("Label", {0, 0}, {400, 50});
    Text* text = rt.sceneObject().AddComponent<Text>();
    text->text = "ab <u>c</u>";
    const UiDrawList list = UiRenderer::BuildDrawList();
    EXPECT_EQ(list.quads.size(), 4u);  // a, b, c and c's underline; the space draws nothing
}

}  // namespace
