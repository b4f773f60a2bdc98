#pragma once
// Times as the window shows them: "h:nn:ss".
#include <QString>

// A time of day in days (the engine's LenDT and PosToTime).
QString TimeText(double days);
