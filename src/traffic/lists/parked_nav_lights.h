#pragma once
// NAV_LIGHTS_WHILE_PARKED switched: the parked aircraft in the simulator (every
// static, and every live one parked on a stand) get their navigation lights on
// or off. Main-loop thread (the window hands the switch over).

void gf_setParkedNavLights(bool on);
