#pragma once

#include "weapons/Singel.h"

// A precise rifle: a slightly larger hit circle, a puff of feathers and hardly any spread.
class Rifle : public Singel {
public:
    Rifle();
};
