#pragma once

#include <utility>

#include "api/ErrorResponse.h"

namespace quorrix {

// The argument of the account forms' failure events: a copy of one error.
class ErrorEventArgs {
public:
    explicit ErrorEventArgs(ErrorResponse error) : error_(std::move(error)) {}

    const ErrorResponse& Error() const { return error_; }

private:
    ErrorResponse error_;
};

}  // namespace quorrix
