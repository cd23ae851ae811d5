/*
 * Turns tagged UTF-8 text into styled UTF-32 runs. ParseRichText() finds bracket pairs and hands
 * each body to ApplyTag(), which works on copies of the style and the link list; these are taken
 * over only when the tag is accepted, and otherwise the opening bracket becomes plain text. Text
 * waits in a pending buffer until an accepted tag or the end sends it through Append(), in the
 * style from before that tag. Runs stay in text order, and a run's linkIndex points into linkIds.
 */
#include "engine/ui/RichTextParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view value) {
    // The size test keeps a lone quote character from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The style in force while parsing. Bold, italic and underline need only a nesting depth; the
// others are stacks, so a closing tag brings back the value around it: after red and then blue,
// one closing color tag returns to red. Sizes pair a multiplier with an optional absolute size,
// and links holds indices into linkIds.
struct Style {
    int bold = 0;
    int italic = 0;
    int underline = 0;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec4> marks;
    std::vector<std::pair<float, std::optional<float>>> sizes;
    std::vector<int> links;
};

RichTextRun RunFor(const Style& style) {
    RichTextRun run;
    run.bold = style.bold > 0;
    run.italic = style.italic > 0;
    run.underline = style.underline > 0;
    if (!style.colors.empty()) run.color = style.colors.back();
    if (!style.marks.empty()) run.mark = style.marks.back();
    // Only the innermost size counts: %50 inside %200 gives 0.5, not 1.
    if (!style.sizes.empty()) {
        run.sizeScale = style.sizes.back().first;
        run.absoluteSize = style.sizes.back().second;
    }
    run.linkIndex = style.links.empty() ? -1 : style.links.back();
    return run;
}

template <class T>
void PopIfAny(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
}

// Applies one tag's body (between < and >); false when it is not a tag this parser knows.
bool ApplyTag(std::string_view body, Style& style, RichText& out) {
    if (body.empty()) return false;
    const bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    const std::size_t split = body.find_first_of("= ");
    const std::string name = Lower(body.substr(0, split));
    std::string_view value = split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
    if (closing) {
        // A surplus closing tag is still taken out of the text. The depth stops at 0 so that it
        // cannot cancel a later opening tag.
        if (name == "b") style.bold = std::max(0, style.bold - 1);
        else if (name == "i") style.italic = std::max(0, style.italic - 1);
        else if (name == "u") style.underline = std::max(0, style.underline - 1);
        else if (name == "color") PopIfAny(style.colors);
        else if (name == "mark") PopIfAny(style.marks);
        else if (name == "size") PopIfAny(style.sizes);
        else if (name == "link") PopIfAny(style.links);
        else if (name == "indent") {}
        else return false;
        return true;
    }
    // A value makes these three unknown, so b=1 stays in the text.
    if (name == "b" && value.empty()) ++style.bold;
    else if (name == "i" && value.empty()) ++style.italic;
    else if (name == "u" && value.empty()) ++style.underline;
    else if (name == "color" || name == "mark") {
        const auto color = ParseColor(Unquote(value));
        if (!color) return false;
        (name == "color" ? style.colors : style.marks).push_back(*color);
    } else if (name == "size") {
        value = Unquote(value);
        const bool percent = !value.empty() && value.front() == '%';
        if (percent) value.remove_prefix(1);
        if (value.ends_with("px")) value.remove_suffix(2);
        float number = 0.0f;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must be a number: 24 and 24px pass, while 24em is refused and stays as
        // text.
        if (error != std::errc{} || end != value.data() + value.size()) return false;
        // %150 stores scale 1.5 and no absolute size; 24 stores scale 1 and an absolute size of
        // 24.
        if (percent) style.sizes.push_back({number / 100.0f, std::nullopt});
        else style.sizes.push_back({1.0f, number});
    } else if (name == "link") {
        // Read before the id is added, so the index is that id's own position. This relies on the
        // caller having copied the earlier ids into out.
        style.links.push_back(static_cast<int>(out.linkIds.size()));
        out.linkIds.emplace_back(Unquote(value));
    } else if (name == "indent") {
        // Taken so that it never shows as text; the lines keep the label's own margin.
    } else if (name == "sprite") {
        std::string_view spriteName = value;
        // The name may follow the equals sign directly or come after name=, and it ends at the
        // first space, so later attributes are dropped.
        if (const std::size_t at = value.find("name="); at != std::string_view::npos) spriteName = value.substr(at + 5);
        spriteName = Unquote(spriteName.substr(0, spriteName.find(' ')));
        RichTextRun run = RunFor(style);
        run.spriteName = std::string(spriteName);
        out.runs.push_back(run);
    } else {
        return false;
    }
    return true;
}

// Extends the last run when each style field matches, so a tag that changes nothing does not split
// the text; a run with a sprite name is not extended. Empty text adds no run, so neighbouring tags
// leave no blank ones.
void Append(RichText& out, const Style& style, std::u32string_view text) {
    if (text.empty()) return;
    RichTextRun run = RunFor(style);
    const RichTextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
    if (last && last->spriteName.empty() && last->bold == run.bold && last->italic == run.italic &&
        last->underline == run.underline && last->color == run.color && last->mark == run.mark &&
        last->sizeScale == run.sizeScale && last->absoluteSize == run.absoluteSize && last->linkIndex == run.linkIndex) {
        out.runs.back().text += text;
        return;
    }
    run.text = text;
    out.runs.push_back(run);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many bytes follow; -1 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, 0x0F for a three-byte character: E2 82 AC gives 0x2,
        // then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : U'\uFFFD');
        // After a bad sequence only one byte is skipped, so a good character starting inside it is
        // not lost.
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// Picks the form by range and puts six bits in each byte after the lead: U+00E9 gives 0xC0 | 3 and
// 0x80 | 0x29, which is C3 A9.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<glm::vec4> ParseColor(std::string_view text) {
    static const std::map<std::string, glm::vec4> names = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},   {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        const auto it = names.find(Lower(text));
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    text.remove_prefix(1);
    std::string hex(text);
    // Each digit is doubled, so f80 becomes ff8800; six digits then get FF as full alpha.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "FF";
    if (hex.size() != 8) return std::nullopt;
    glm::vec4 color;
    for (int i = 0; i < 4; ++i) {
        unsigned value = 0;
        const char* begin = hex.data() + i * 2;
        const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // Both digits must be read: for 1g the conversion stops after one, and the color is
        // refused.
        if (error != std::errc{} || end != begin + 2) return std::nullopt;
        color[i] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

RichText ParseRichText(std::string_view text, bool richTextEnabled) {
    RichText out;
    Style style;
    if (!richTextEnabled) {
        Append(out, style, DecodeUtf8(text));
        return out;
    }
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        const std::size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
        if (close == std::string_view::npos) {
            pending += text.substr(i);
            break;
        }
        pending += text.substr(i, open - i);
        // Text before a tag takes the style in force before it.
        Style next = style;
        RichText tagged;
        // Starts with the ids found so far, so a new link is numbered after them while a refused
        // tag leaves out untouched.
        tagged.linkIds = out.linkIds;
        if (ApplyTag(text.substr(open + 1, close - open - 1), next, tagged)) {
            // Must come before the tag's own runs and the style change, or the earlier text would
            // land after the sprite or in the new style.
            Append(out, style, DecodeUtf8(pending));
            pending.clear();
            out.linkIds = std::move(tagged.linkIds);
            for (RichTextRun& run : tagged.runs) out.runs.push_back(std::move(run));
            style = std::move(next);
            i = close + 1;
        } else {
            pending += '<';
            // Resumes just after the opening bracket, not after the closing one, so a real tag
            // inside the refused stretch is still found.
            i = open + 1;
        }
    }
    Append(out, style, DecodeUtf8(pending));
    return out;
}

}  // namespace engine
