#pragma once
// The speeds the speed keys step through: a tenth faster or slower each time, rounded to 0.05 so
// that the steps are numbers a person reads at a glance and pass through 1.0.

double FasterSpeed(double speed);
double SlowerSpeed(double speed);
// Within the offered speeds; a speed that is no number gives 1.
double OfferedSpeed(double speed);
