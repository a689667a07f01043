#pragma once

#include <stdexcept>
#include <string>

namespace Ombrel::Core {

// Malformed board notation or echo text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bad argument; ParamName names the argument at fault.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string paramName, const std::string& message)
        : std::invalid_argument(message), ParamName(std::move(paramName)) {}
    std::string ParamName;
};

// An argument outside its allowed range.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(const std::string& paramName)
        : ArgumentError(paramName, paramName + " is out of range.") {}
};

}  // namespace Ombrel::Core
