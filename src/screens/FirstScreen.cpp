/*
 * Returns a newly allocated StateMenu on which Init has not been called.
 */
#include "screens/FirstScreen.h"

#include "screens/StateMenu.h"

State* CreateFirstScreen() {
    return new StateMenu;
}
