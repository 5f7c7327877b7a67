#include "weapons/Rifle.h"

Rifle::Rifle() : Singel(2) {}
