/*
 * Renders an error as two lines, with type standing in for an empty data and num for an empty
 * code.
 */
#include "api/ErrorResponse.h"

namespace quorrix {

std::string ErrorResponse::ToString() const {
    return "Error type [" + (data.empty() ? type : data) + "]: " + (code.empty() ? num : code) +
           "\nMessage: " + Text();
}

}  // namespace quorrix
