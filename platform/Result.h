#pragma once
// A value, or the message that says why there is none: how a call that can
// fail on its input hands back either. It reads as std::optional does, and
// Error() gives the message, worded for the user and shown as it is.

#include <string>
#include <utility>
#include <variant>

namespace lexoran {

/// Why a call gave no value: the message as the user reads it.
struct Failure {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool HasValue() const { return state_.index() == 0; }
  explicit operator bool() const { return HasValue(); }
  /// The value; asked of a failure, throws std::bad_variant_access.
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  /// The message; asked of a value, throws std::bad_variant_access.
  const std::string& Error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Failure> state_;
};

/// What a call that gives nothing but may fail returns: success, or the
/// Failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

  bool HasValue() const { return !failed_; }
  explicit operator bool() const { return HasValue(); }
  /// The message; only when it failed.
  const std::string& Error() const { return failure_.message; }

 private:
  Failure failure_;
  bool failed_ = false;
};

}  // namespace lexoran
