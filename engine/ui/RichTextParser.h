#pragma once

#include "engine/ui/RichTextRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits a label's text at its tags: <b>, <i>, <u>, <color=#RRGGBB[AA] or name>, <mark=#...>, <size=N>,
// <size=%N>, <link="id">, <sprite name="x"> and <indent=N> (taken, with no effect on the layout), each closed by
// its </...> form (anything after the tag name in a closing tag is ignored). A tag it does not know stays in the
// text as written.
struct RichText {
    std::vector<RichTextRun> runs;
    std::vector<std::string> linkIds;
};

RichText ParseRichText(std::string_view text, bool richTextEnabled = true);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; nothing when it is neither.
std::optional<glm::vec4> ParseColor(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
