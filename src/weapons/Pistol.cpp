#include "weapons/Pistol.h"

Pistol::Pistol() : Singel(1) {}
