#pragma once
// The speeds the speed keys step through: a tenth faster or slower each time, rounded to 0.05 so
// that the steps are numbers a person reads at a glance and pass through 1.0.

// Within the player's speeds (GraphInterfaces.h); the engine clamps any other speed itself.
double FasterSpeed(double speed);
double SlowerSpeed(double speed);
