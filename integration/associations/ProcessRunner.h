#pragma once
// How the associations start the desktop's tools (update-mime-database, update-desktop-database,
// pkexec): a program and its arguments as a list, never a shell line.
#include <QString>
#include <QStringList>

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Runs the program to its end, waiting a bounded time; true when it exited with 0.
    virtual bool Run(const QString& program, const QStringList& arguments) = 0;
    // Starts the program and leaves it running; true when it started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// The real processes; a program without a path is looked up in PATH.
class SystemProcessRunner : public ProcessRunner {
public:
    bool Run(const QString& program, const QStringList& arguments) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};
