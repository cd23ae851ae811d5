/*
 * Places parsed rich text inside a rectangle. Runs are first flattened into one list of measured
 * glyphs, that list is broken into lines, and each line then gets its height, its width and a
 * position from the alignment options. Pen positions and cells are filled in only in the last
 * step, because they depend on the total height and on each line's final width. Y grows upwards,
 * so lines are placed from the top down by subtracting.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// While a line is being filled its width counts trailing spaces; VisibleWidth later replaces it
// with the width used for alignment.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    float ascender = 0.0f;
    float height = 0.0f;
};

bool IsSpace(const PlacedGlyph& g) { return g.spriteName.empty() && (g.codepoint == U' ' || g.codepoint == U'\t'); }

// Trailing spaces are taken off again, since they would push centred and right-aligned text
// visibly to the left.
float VisibleWidth(const std::vector<PlacedGlyph>& glyphs) {
    float width = 0.0f;
    for (const PlacedGlyph& g : glyphs) width += g.advance;
    for (auto it = glyphs.rbegin(); it != glyphs.rend() && IsSpace(*it); ++it) width -= it->advance;
    return width;
}

std::vector<PlacedGlyph> Characters(const RichText& text, float fontSize, Font& font) {
    std::vector<PlacedGlyph> out;
    for (const RichTextRun& run : text.runs) {
        PlacedGlyph base;
        base.style = StyleOf(run.bold, run.italic);
        // An absolute size replaces the label's size and the scale multiplies either one: 36 at
        // scale 0.5 gives 18. The minimum of 1 keeps tiny sizes from rounding to zero pixels.
        base.pixelSize = std::max(1, static_cast<int>(std::lround(run.absoluteSize.value_or(fontSize) * run.sizeScale)));
        base.color = run.color;
        base.mark = run.mark;
        base.underline = run.underline;
        base.linkIndex = run.linkIndex;
        // A sprite becomes a single glyph as wide as its pixel size, so wrapping and alignment
        // treat it like a letter.
        if (!run.spriteName.empty()) {
            base.spriteName = run.spriteName;
            base.advance = static_cast<float>(base.pixelSize);
            out.push_back(base);
            continue;
        }
        for (char32_t c : run.text) {
            PlacedGlyph g = base;
            g.codepoint = c;
            // A newline is kept only as a marker for BreakLines; it has no width and is not looked
            // up in the font.
            g.advance = c == U'\n' ? 0.0f : font.GetGlyph(g.style, c, g.pixelSize).advance;
            out.push_back(g);
        }
    }
    return out;
}

// Greedy wrapping that starts with one line, so even empty text yields a line.
std::vector<Line> BreakLines(const std::vector<PlacedGlyph>& chars, const TextLayoutOptions& options, float maxWidth) {
    std::vector<Line> lines(1);
    for (const PlacedGlyph& g : chars) {
        if (g.spriteName.empty() && g.codepoint == U'\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        // A space never starts a new line but hangs over the edge. An empty line accepts any
        // glyph, so one wider than the area still gets placed.
        if (options.wordWrap && !line.glyphs.empty() && !IsSpace(g) && line.width + g.advance > maxWidth) {
            // The unfinished word moves down with the new glyph. With advances of 10 and a width
            // of 50, "ab cdef" overflows at "e": "ab " stays and "cd" opens the next line. Without
            // a space the word is split right before the new glyph.
            auto space = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(), IsSpace);
            Line next;
            if (space != line.glyphs.rend()) {
                auto cut = space.base();  // first glyph after the last space
                next.glyphs.assign(cut, line.glyphs.end());
                line.glyphs.erase(cut, line.glyphs.end());
            }
            line.width = VisibleWidth(line.glyphs);
            for (const PlacedGlyph& moved : next.glyphs) next.width += moved.advance;
            // This may reallocate the vector and leave `line` dangling, so the code below goes
            // through lines.back().
            lines.push_back(std::move(next));
        }
        lines.back().glyphs.push_back(g);
        lines.back().width += g.advance;
    }
    return lines;
}

}  // namespace

TextLayoutResult LayoutText(const RichText& text, const TextLayoutOptions& options, Font& font) {
    TextLayoutResult result;
    const std::vector<PlacedGlyph> chars = Characters(text, options.fontSize, font);
    const int basePixels = std::max(1, static_cast<int>(std::lround(options.fontSize)));
    std::vector<Line> lines = BreakLines(chars, options, options.area.width);

    float totalHeight = 0.0f;
    for (Line& line : lines) {
        // Starting from the label's own size gives empty lines a height and keeps smaller text
        // from shrinking a line; larger glyphs can only raise it.
        line.ascender = font.Ascender(basePixels);
        line.height = font.LineHeight(basePixels);
        for (const PlacedGlyph& g : line.glyphs) {
            line.ascender = std::max(line.ascender, font.Ascender(g.pixelSize));
            line.height = std::max(line.height, font.LineHeight(g.pixelSize));
        }
        line.width = VisibleWidth(line.glyphs);
        result.preferredSize.x = std::max(result.preferredSize.x, line.width);
        totalHeight += line.height;
    }
    // There is at least one line, so the subtraction cannot wrap around. Three lines of 40 with
    // spacing 5 need 130.
    totalHeight += options.lineSpacing * static_cast<float>(lines.size() - 1);
    result.preferredSize.y = totalHeight;

    const Rect& area = options.area;
    // The top edge of the first line. For a rectangle from 0 to 100 and text 60 high, Middle gives
    // 50 + 30 = 80, so the text runs from 80 down to 20.
    float top = area.y + area.height;
    if (options.vertical == VerticalAlignment::Middle) top = area.center().y + totalHeight / 2.0f;
    if (options.vertical == VerticalAlignment::Bottom) top = area.y + totalHeight;
    for (const Line& line : lines) {
        float x = area.x;
        if (options.horizontal == HorizontalAlignment::Center) x = area.center().x - line.width / 2.0f;
        if (options.horizontal == HorizontalAlignment::Right) x = area.x + area.width - line.width;
        // Glyphs of different sizes share this baseline, set low enough for the tallest ascender
        // on the line.
        const float baseline = top - line.ascender;
        for (PlacedGlyph g : line.glyphs) {
            g.pen = {x, baseline};
            g.cell = {x, top - line.height, g.advance, line.height};
            x += g.advance;
            result.glyphs.push_back(std::move(g));
        }
        top -= line.height + options.lineSpacing;
    }
    return result;
}

}  // namespace engine
