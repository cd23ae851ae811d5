#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// The failure side of a Result: a message for a person, in the words of the operation that failed.
struct Failure {
    std::string message;
};

inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

// What the project's own operations give back when they can fail: a value, or the message saying why not.
// Reading the value of a failure throws, so a missed check cannot pass for a success.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}
    // A result whose value converts to T, such as a pointer to a derived class, keeps its value or failure.
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U &&, T>)
    Result(Result<U>&& other) : state_(Failure{other.error()}) {
        if (other.ok()) state_ = T(std::move(*other));
    }

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return Checked(); }
    const T& value() const& { return const_cast<Result*>(this)->Checked(); }
    T&& value() && { return std::move(Checked()); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or `fallback` for a failure that the caller has no use for.
    T value_or(T fallback) const& { return ok() ? std::get<T>(state_) : std::move(fallback); }

    // Empty on success.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<Failure>(state_).message;
    }

private:
    T& Checked() {
        if (!ok()) throw std::logic_error("a failed result was read as a value: " + error());
        return std::get<T>(state_);
    }

    std::variant<T, Failure> state_;
};

// An operation with nothing to give back but success or a message.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), message_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return message_; }

private:
    bool failed_ = false;
    std::string message_;
};

using Status = Result<void>;

}  // namespace engine
