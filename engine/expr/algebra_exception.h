#pragma once

// The engine's error exception. The algebra throws it for limits (an expansion that
// would be too large); the simplification strategies catch it around each rewrite
// they try and keep the expression they had. Cancellation is a separate exception
// (AlgebraCancel::Exception) that only the caller that started the work catches.

#include <exception>
#include <string>

namespace qb {

class AlgebraException : public std::exception {
public:
    AlgebraException() = default;
    explicit AlgebraException(std::string what) : what_(std::move(what)) {}

    const char* what() const noexcept override {
        return what_.empty() ? "algebra exception" : what_.c_str();
    }

private:
    std::string what_;
};

// An operation the program cannot carry out: one without a body here, or a service
// that is hooked in at run time and was not (InitializeEngine). Thrown instead of
// answering with a plausible but wrong value.
class NotImplementedError : public AlgebraException {
public:
    explicit NotImplementedError(const std::string& what)
        : AlgebraException("not implemented: " + what) {}
};

}  // namespace qb
