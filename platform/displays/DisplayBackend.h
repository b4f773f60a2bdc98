#pragma once
// The display outputs of the machine as the monitor component needs them: which connected outputs
// are not part of the desktop ("dark"), attaching one beside the desktop, detaching it again, and
// notices when the configuration changes. GUI thread only; signals arrive on it.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class DisplayBackend : public QObject {
    Q_OBJECT
public:
    ~DisplayBackend() override = default;

    // Names of the connected outputs that show no part of the desktop, in the server's order.
    virtual std::vector<std::string> DarkOutputs() = 0;
    // Gives the dark output its preferred mode right of the desktop; false when refused.
    virtual bool Attach(const std::string& output) = 0;
    // Takes the output off the desktop; an unknown or already dark output is left alone.
    virtual void Detach(const std::string& output) = 0;

signals:
    void ConfigurationChanged();  // modes, positions or the set of lit outputs changed
    void OutputConnected();
    void OutputDisconnected();
};

// XRandR on X11; elsewhere (Wayland, no RandR) a backend that knows no dark output.
std::unique_ptr<DisplayBackend> MakeDisplayBackend();
