/*
 * Builds tagged strings by joining text and strips tags by regular expression; inputs are left
 * unchanged and no state is kept. The colour overloads build on each other down to the one that
 * takes colour text, while the range functions go through Insert, which checks the bounds.
 */
#include "ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <stdexcept>

namespace quorrix {
namespace {

// Indices count the bytes of the string. An index equal to the size is allowed and appends; a
// negative or larger one throws, so a bad range fails before any result is returned.
std::string Insert(std::string text, int index, const std::string& part) {
    if (index < 0 || static_cast<std::size_t>(index) > text.size())
        throw std::out_of_range("RichText: index " + std::to_string(index) + " lies outside a text of " +
                                std::to_string(text.size()) + " characters");
    text.insert(static_cast<std::size_t>(index), part);
    return text;
}

std::string Remove(const std::string& text, const char* pattern) {
    return std::regex_replace(text, std::regex(pattern), "");
}

}  // namespace

std::string RichText::HexColor(glm::vec4 color) {
    // Clamping first keeps each channel within two hex digits: 0.5 gives 127.5, rounded to 128 and
    // written 80, while 1.2 becomes 1 and is written FF.
    auto channel = [](float value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    // Room for "#", eight digits and the closing null.
    char hex[10];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                  channel(color.a));
    return hex;
}

std::string RichText::ColorText(const std::string& text, glm::vec4 color) { return ColorText(text, HexColor(color)); }

std::string RichText::ColorText(const std::string& text, glm::vec4 color, bool bold) {
    const std::string colored = ColorText(text, color);
    // Bold goes around the colour tags here, whereas ColorTextRange puts it inside them.
    return bold ? BoldText(colored) : colored;
}

std::string RichText::ColorText(const std::string& text, glm::vec4 color, bool bold, bool italic) {
    const std::string colored = ColorText(text, color, bold);
    return italic ? ItalicText(colored) : colored;
}

std::string RichText::ColorText(const std::string& text, const std::string& hexColor) {
    return "<color=" + hexColor + ">" + text + "</color=" + hexColor + ">";
}

std::string RichText::BoldText(const std::string& text) { return "<b>" + text + "</b>"; }
std::string RichText::ItalicText(const std::string& text) { return "<i>" + text + "</i>"; }
std::string RichText::UnderlineText(const std::string& text) { return "<u>" + text + "</u>"; }

std::string RichText::MarkText(const std::string& text, glm::vec4 color) {
    const std::string hex = HexColor(color);
    return "<mark=" + hex + ">" + text + "</mark=" + hex + ">";
}

std::string RichText::ResizeText(const std::string& text, int size) {
    return "<size=%" + std::to_string(size) + ">" + text + "</size>";
}

std::string RichText::ColorTextRange(const std::string& text, glm::vec4 color, int fromIndex, int toIndex, bool bold) {
    return ColorTextRange(text, color, fromIndex, toIndex, bold, false, false);
}

std::string RichText::ColorTextRange(const std::string& text, glm::vec4 color, int fromIndex, int toIndex, bool bold,
                                     bool italic, bool underline) {
    const std::string hex = HexColor(color);
    std::string closing, opening = "<color=" + hex + ">";
    if (bold) closing += "</b>", opening += "<b>";
    if (italic) closing += "</i>", opening += "<i>";
    if (underline) closing += "</u>", opening += "<u>";
    closing += "</color=" + hex + ">";
    return Insert(Insert(text, toIndex, closing), fromIndex, opening);
}

std::string RichText::UnderlineTextRange(const std::string& text, int fromIndex, int toIndex) {
    // The +1 turns the inclusive toIndex into an insertion point: for "abcd" with 1 and 2, the
    // closing tag goes in at 3 and the opening one at 1, giving "a<u>bc</u>d". A toIndex equal to
    // the text's size therefore throws.
    return Insert(Insert(text, toIndex + 1, "</u>"), fromIndex, "<u>");
}

std::string RichText::BoldTextRange(const std::string& text, int fromIndex, int toIndex) {
    return Insert(Insert(text, toIndex + 1, "</b>"), fromIndex, "<b>");
}

// The lazy match ends at the nearest ">", so "<b>Hi</b>" leaves "Hi"; a greedy one would take the
// whole string. Plain text between angle brackets on one line goes too.
std::string RichText::Clear(const std::string& text) { return Remove(text, "<.*?>"); }

// The first pattern cannot match a closing tag because of its slash, hence the second pass.
std::string RichText::ClearColor(const std::string& text) { return Remove(Remove(text, "<color.*?>"), "</color.*?>"); }

}  // namespace quorrix
