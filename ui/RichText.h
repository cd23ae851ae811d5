#pragma once

#include <glm/vec4.hpp>
#include <string>

namespace quorrix {

// Wraps text in the interface's rich-text tags, or takes them out again. Colours are written "#RRGGBBAA".
class RichText {
public:
    static std::string ColorText(const std::string& text, glm::vec4 color);
    static std::string ColorText(const std::string& text, glm::vec4 color, bool bold);
    static std::string ColorText(const std::string& text, glm::vec4 color, bool bold, bool italic);
    // The colour text used as given ("#94B6EC", "red").
    static std::string ColorText(const std::string& text, const std::string& hexColor);
    static std::string BoldText(const std::string& text);
    static std::string ItalicText(const std::string& text);
    static std::string UnderlineText(const std::string& text);
    static std::string MarkText(const std::string& text, glm::vec4 color);
    // `size` in per cent of the label's size.
    static std::string ResizeText(const std::string& text, int size);

    // The range functions insert the closing part first, so that fromIndex still points into the input.
    // Here toIndex is the first character after the range.
    static std::string ColorTextRange(const std::string& text, glm::vec4 color, int fromIndex, int toIndex, bool bold);
    static std::string ColorTextRange(const std::string& text, glm::vec4 color, int fromIndex, int toIndex, bool bold,
                                      bool italic, bool underline);
    // Here toIndex is the last character inside the range.
    static std::string UnderlineTextRange(const std::string& text, int fromIndex, int toIndex);
    static std::string BoldTextRange(const std::string& text, int fromIndex, int toIndex);

    static std::string Clear(const std::string& text);
    static std::string ClearColor(const std::string& text);

    // "#RRGGBBAA", each channel from 0..1 to 0..255.
    static std::string HexColor(glm::vec4 color);
};

}  // namespace quorrix
