/*
 * Starts pkexec detached, with the program as its first argument and the parameters after it.
 */
#include "integration/associations/RunElevated.h"

bool RunElevated(ProcessRunner& runner, const QString& program, const QStringList& parameters)
{
    return runner.StartDetached("pkexec", QStringList{program} + parameters);
}
