#pragma once
// Whether a compositing manager draws the desktop: then presentation need not wait for the
// vertical blank (the compositor already does). Wayland always composites; on X11 a compositor
// owns the _NET_WM_CM_Sn selection. GUI thread.
bool DesktopCompositorRunning();

// Whether windows live on a Wayland compositor: it alone places windows and gives full-screen ones
// their size (a client asks and waits for its configure), and hiding a window destroys its surface
// at once. GUI thread.
bool CompositorSizesWindows();
