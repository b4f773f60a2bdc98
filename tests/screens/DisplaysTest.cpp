// The display outputs on a private Xvfb (its one output "screen" can be switched off, which makes
// it a dark output), and the monitor component over a fake backend.
#include "platform/displays/DisplayBackend.h"
#include "platform/displays/XRandrDisplays.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/screens/FakeDisplays.h"
#include "tests/screens/VirtualMonitors.h"
#include "ui/monitors/ComponentMonitors.h"

#include <QRect>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

using Names = std::vector<std::string>;

// Where the server shows the output "screen": its CRTC's bounds, empty when it has none.
QRect LitBounds()
{
    QRect bounds;
    // XOpenDisplay(nullptr) follows DISPLAY. Without a connection the result is an empty rect.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return bounds;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    for (int i = 0; resources && i < resources->noutput; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        // Only the output named "screen" with a CRTC counts. A CRTC with mode 0 leaves bounds
        // empty, which is how a detached output reads.
        if (output && std::string(output->name) == "screen" && output->crtc) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc);
            if (crtc && crtc->mode) bounds = QRect(crtc->x, crtc->y, int(crtc->width), int(crtc->height));
            if (crtc) XRRFreeCrtcInfo(crtc);
        }
        if (output) XRRFreeOutputInfo(output);
    }
    // Each XRR structure is freed after use, and each is checked first because the calls can
    // return null.
    if (resources) XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return bounds;
}

// MakeDisplayBackend returns the RandR backend on this server. Attach refuses both a lit output
// and an unknown name.
TEST(XRandrDisplaysTest, TheDesktopOfTheXServerIsReadThroughRandR)
{
    const std::unique_ptr<DisplayBackend> backend = MakeDisplayBackend();
    EXPECT_NE(dynamic_cast<XRandrDisplays*>(backend.get()), nullptr);
    EXPECT_EQ(backend->DarkOutputs(), Names{}) << "the server's one output is lit";
    EXPECT_FALSE(backend->Attach("screen")) << "a lit output is not attached again";
    EXPECT_FALSE(backend->Attach("HDMI-9")) << "no such output";
}

TEST(XRandrDisplaysTest, ADetachedOutputIsDarkAndAttachesAgainWithItsMode)
{
    const std::unique_ptr<XRandrDisplays> backend = XRandrDisplays::Open(nullptr);
    ASSERT_TRUE(backend);
    // The spies count the backend's notices for the detach and attach that follow.
    QSignalSpy changes(backend.get(), &DisplayBackend::ConfigurationChanged);
    QSignalSpy plugged(backend.get(), &DisplayBackend::OutputConnected);

    ASSERT_EQ(LitBounds(), QRect(0, 0, 5760, 1080)) << "the private server's one output";
    backend->Detach("screen");
    EXPECT_EQ(backend->DarkOutputs(), Names{"screen"});
    EXPECT_TRUE(LitBounds().isEmpty());
    EXPECT_TRUE(PumpUntil([&] { return changes.count() > 0; })) << "the server's notice arrives";
    backend->Detach("screen");  // already dark: left alone
    // An unknown name is ignored as well.
    backend->Detach("HDMI-9");

    // Cleared so the next wait sees only the notice caused by the attach.
    changes.clear();
    EXPECT_TRUE(backend->Attach("screen"));
    EXPECT_EQ(backend->DarkOutputs(), Names{});
    EXPECT_EQ(LitBounds(), QRect(0, 0, 5760, 1080)) << "its preferred mode, right of an empty desktop";
    EXPECT_TRUE(PumpUntil([&] { return changes.count() > 0; }));
    EXPECT_EQ(plugged.count(), 0) << "lighting an output plugs nothing in";
}

// No server answers at :9999, so Open returns null.
TEST(XRandrDisplaysTest, NoServerNoBackend) { EXPECT_FALSE(XRandrDisplays::Open(":9999")); }

class ComponentMonitorsTest : public testing::Test {
protected:
    std::shared_ptr<FakeDisplayRecord> record = std::make_shared<FakeDisplayRecord>();
    FakeDisplays* fake = new FakeDisplays(record);
    // The component owns the fake through its unique_ptr. The record lets tests set dark outputs
    // and read the calls.
    TComponentMonitors monitors{nullptr, std::unique_ptr<DisplayBackend>(fake)};
};

TEST_F(ComponentMonitorsTest, CountsAndAttachesTheFirstDarkOutput)
{
    EXPECT_EQ(monitors.GetDarkMonitors(), 0u);
    // With no dark output, ExpandDesktop returns an empty name and makes no Attach call.
    EXPECT_EQ(monitors.ExpandDesktop(), "") << "nothing to attach";
    EXPECT_TRUE(record->attached.empty());

    record->dark = {"HDMI-1", "DP-2"};
    EXPECT_EQ(monitors.GetDarkMonitors(), 2u);
    // The first listed dark output is attached and its name returned. The fake removes it from
    // dark, which leaves one.
    EXPECT_EQ(monitors.ExpandDesktop(), "HDMI-1");
    EXPECT_EQ(record->attached, Names{"HDMI-1"});
    EXPECT_EQ(monitors.GetDarkMonitors(), 1u);

    record->refuseAttach = true;
    // The fake still logs the refused call, but the empty name shows that nothing was attached.
    EXPECT_EQ(monitors.ExpandDesktop(), "") << "a refused change attaches nothing";

    monitors.unExpandDesktop("");
    EXPECT_TRUE(record->detached.empty()) << "an empty name detaches nothing";
    monitors.unExpandDesktop("HDMI-1");
    EXPECT_EQ(record->detached, Names{"HDMI-1"});
}

TEST_F(ComponentMonitorsTest, NoticesOfTheBackendAndOfTheDesktop)
{
    QSignalSpy arrival(&monitors, &TComponentMonitors::OnArrival);
    QSignalSpy removal(&monitors, &TComponentMonitors::OnRemove);
    QSignalSpy changed(&monitors, &TComponentMonitors::OnDispCh);
    // Emitted directly rather than through Announce, so each signal arrives at once and maps one
    // to one onto OnArrival, OnRemove and OnDispCh.
    emit fake->OutputConnected();
    emit fake->OutputDisconnected();
    emit fake->ConfigurationChanged();
    EXPECT_EQ(arrival.count(), 1);
    EXPECT_EQ(removal.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    changed.clear();
    // Desktop changes reach OnDispCh from Qt's screen list too, without any backend notice.
    SetMonitors(MonitorsInARow(2));
    EXPECT_TRUE(PumpUntil([&] { return changed.count() > 0; })) << "a monitor added to the desktop";
    // Waits for Qt to list both monitors before removing one, so the removal is a real change.
    ASSERT_TRUE(WaitForMonitors(MonitorsInARow(2)));
    changed.clear();
    SetMonitors(MonitorsInARow(1));
    EXPECT_TRUE(PumpUntil([&] { return changed.count() > 0; })) << "a monitor taken off the desktop";
}

}  // namespace
