#pragma once

#include <atomic>

#include "libraries/shared_library.h"

namespace libraries {

// The address of a function of a SharedLibrary, looked up at the first use
// and kept; threads that look it up at once find the same.
template <typename Pointer>
class LazyAddress {
 public:
  constexpr LazyAddress(const SharedLibrary& (*library)(), const char* symbol) : library_(library), symbol_(symbol) {}

  // The function itself, for a library that takes it as a callback. Throws
  // MissingLibrary when the library or the function cannot be had.
  Pointer pointer() const {
    Pointer found = found_.load(std::memory_order_acquire);
    if (found == nullptr) {
      found = reinterpret_cast<Pointer>(library_().address(symbol_));
      found_.store(found, std::memory_order_release);
    }
    return found;
  }

 private:
  const SharedLibrary& (*library_)();
  const char* symbol_;
  mutable std::atomic<Pointer> found_{nullptr};
};

template <typename Function>
class LazyFunction;

// Stands for a library's function under the function's own name: declared in
// the namespace of its callers, it hides the header's global declaration, so
// calls read as before while the library is opened only at the first one.
template <typename Result, typename... Arguments>
class LazyFunction<Result(Arguments...)> : public LazyAddress<Result (*)(Arguments...)> {
 public:
  using LazyAddress<Result (*)(Arguments...)>::LazyAddress;

  Result operator()(Arguments... arguments) const { return this->pointer()(arguments...); }
};

// C's variable arguments, as libedit's el_set takes them.
template <typename Result, typename... Arguments>
class LazyFunction<Result(Arguments..., ...)> : public LazyAddress<Result (*)(Arguments..., ...)> {
 public:
  using LazyAddress<Result (*)(Arguments..., ...)>::LazyAddress;

  template <typename... More>
  Result operator()(Arguments... arguments, More... more) const {
    return this->pointer()(arguments..., more...);
  }
};

template <typename Result, typename... Arguments>
class LazyFunction<Result(Arguments...) noexcept> : public LazyFunction<Result(Arguments...)> {
 public:
  using LazyFunction<Result(Arguments...)>::LazyFunction;
};

template <typename Result, typename... Arguments>
class LazyFunction<Result(Arguments..., ...) noexcept> : public LazyFunction<Result(Arguments..., ...)> {
 public:
  using LazyFunction<Result(Arguments..., ...)>::LazyFunction;
};

}  // namespace libraries
