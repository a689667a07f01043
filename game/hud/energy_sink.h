#pragma once
// Whatever a flying energy mote lands in: told the stone type of each mote as it arrives.

#include "core/stone_type.h"

namespace Ombrel::Game {

class IEnergySink {
  public:
    virtual ~IEnergySink() = default;
    virtual void Receive(Core::StoneType type) = 0;
};

}  // namespace Ombrel::Game
