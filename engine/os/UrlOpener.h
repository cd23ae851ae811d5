#pragma once

#include <string>

namespace engine {

// Opens a link in the user's browser or mail program: only https and mailto links, handed as one argument
// to the program of the setting "url_opener" (default xdg-open), never through a shell. The program runs
// on its own; false when the link is refused. A program that fails is logged.
class UrlOpener {
public:
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
};

}  // namespace engine
