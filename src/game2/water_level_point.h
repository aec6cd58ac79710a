#pragma once
// A fill-line probe in the tub. Its position and local scale define it: a
// sphere of 0.4 x its x scale swept along world +Z through its centre, over
// its z scale, touching only mixed liquid.
#include "engine/core/component.h"

class WaterLevelPoint : public engine::Component {
  public:
    // Whether mixed liquid reaches the probe.
    bool Check() const;
};
