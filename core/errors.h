#pragma once

#include <stdexcept>
#include <string>

namespace Ombrel::Core {

// Malformed board notation or echo text.
class FormatError : public std::runtime_error {
  public:
    // Made from the message alone.
    using std::runtime_error::runtime_error;
};

// A field that a line of echo text needs is missing (the text's own index error; a field that is
// there but malformed is a FormatError).
class IndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A bad argument; ParamName names the argument at fault.
class ArgumentError : public std::invalid_argument {
  public:
    // A bad argument with the name of the argument and the message.
    ArgumentError(std::string paramName, const std::string& message)
        : std::invalid_argument(message), ParamName(std::move(paramName)) {}
    // The argument at fault.
    std::string ParamName;
};

// An argument outside its allowed range.
class ArgumentOutOfRangeError : public ArgumentError {
  public:
    // The named argument is out of range.
    explicit ArgumentOutOfRangeError(const std::string& paramName)
        : ArgumentError(paramName, paramName + " is out of range.") {}
};

}  // namespace Ombrel::Core
