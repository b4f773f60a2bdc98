#pragma once
// A second copy of a program with administrator rights: pkexec (polkit) asks the user and starts
// it; the caller does not wait for it.
#include "integration/associations/ProcessRunner.h"

// True when pkexec was started with the program and its parameters.
bool RunElevated(ProcessRunner& runner, const QString& program, const QStringList& parameters);
