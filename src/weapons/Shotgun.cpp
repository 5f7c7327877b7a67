#include "weapons/Shotgun.h"

Shotgun::Shotgun() : Singel(3) {
    areaShot = true;
}
