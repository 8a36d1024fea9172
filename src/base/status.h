// The one way the core reports how an operation went: a code and, for a failure, a message for
// the user. The core never shows the message itself; its callers decide how the user sees it.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace elq {

class [[nodiscard]] Status {
  public:
    static constexpr int kOkCode = 0;
    // The code of a failure that needs none of its own. Layers with codes of their own (the
    // MIDI device codes of midi_errors.h) use those.
    static constexpr int kErrorCode = 1;

    Status() = default;  // success
    // code kOkCode is a success whatever the message says.
    Status(int code, std::string message) : code_(code), message_(std::move(message)) {}
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(kErrorCode, std::move(message)); }

    bool ok() const { return code_ == kOkCode; }
    int code() const { return code_; }
    // Empty on success.
    const std::string& message() const { return message_; }

  private:
    int code_ = kOkCode;
    std::string message_;
};

// The enums whose values serve as Status codes: a layer's own reasons for a failure, with its
// success value equal to Status::kOkCode, for callers that branch on why an operation failed.
template <typename T>
concept StatusCodeEnum = std::is_enum_v<T>;

template <StatusCodeEnum Code>
Status CodedStatus(Code code, std::string message = {}) {
    return Status(static_cast<int>(code), std::move(message));
}

template <StatusCodeEnum Code>
Code CodeOf(const Status& status) {
    return static_cast<Code>(status.code());
}

// A value, or the status of the failure that left none.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}          // NOLINT: a value converts, as a success
    Result(Status status) : status_(std::move(status)) {}  // NOLINT: so does a failure

    bool ok() const { return value_.has_value(); }
    const Status& status() const { return status_; }
    // After ok(); a failed result has no value (std::bad_optional_access).
    const T& value() const { return value_.value(); }
    T& value() { return value_.value(); }

  private:
    Status status_;
    std::optional<T> value_;
};

}  // namespace elq
