#include "ui/monitors/ComponentMonitors.h"

#include <QGuiApplication>
#include <QScreen>

TComponentMonitors::TComponentMonitors(QObject* owner, std::unique_ptr<DisplayBackend> backend)
    : QObject(owner), backend_(std::move(backend))
{
    connect(backend_.get(), &DisplayBackend::OutputConnected, this, &TComponentMonitors::OnArrival);
    connect(backend_.get(), &DisplayBackend::OutputDisconnected, this, &TComponentMonitors::OnRemove);
    connect(backend_.get(), &DisplayBackend::ConfigurationChanged, this, &TComponentMonitors::OnDispCh);
    // The server's notices can come before Qt has re-read its screens; Qt's own signals come after,
    // queued so that Qt has also moved the windows of a removed screen.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TComponentMonitors::OnDispCh, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TComponentMonitors::OnDispCh, Qt::QueuedConnection);
}

uint32_t TComponentMonitors::GetDarkMonitors() { return uint32_t(backend_->DarkOutputs().size()); }

QString TComponentMonitors::ExpandDesktop()
{
    fAddedMonitor.clear();
    const std::vector<std::string> dark = backend_->DarkOutputs();
    if (dark.empty()) return {};
    fAddedMonitor = QString::fromStdString(dark.front());
    return backend_->Attach(dark.front()) ? fAddedMonitor : QString();
}

void TComponentMonitors::unExpandDesktop(const QString& deviceName)
{
    if (deviceName.isEmpty()) return;
    backend_->Detach(deviceName.toStdString());
}
