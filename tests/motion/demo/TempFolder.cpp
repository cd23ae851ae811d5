/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object is destroyed.
 */
#include "tests/motion/demo/TempFolder.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace demo_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorrix-demo-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace demo_test
