#pragma once

#include <stdexcept>

namespace Ombrel::Engine {

// A file in the data folder could not be read or written, or a path tried to leave the folder.
class StorageError : public std::runtime_error {
  public:
    // Made from the message alone.
    using std::runtime_error::runtime_error;
};

}  // namespace Ombrel::Engine
