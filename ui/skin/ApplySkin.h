#pragma once
// The skin's look for the whole application.
class QApplication;

// Sets the Fusion style, a dark palette (window, panels, lists, menus, tool tips, selection)
// and the skin's style sheet from "Orbisk3.skn" (menus, tool tips, text buttons, check boxes,
// edits, scroll bars). Call once after creating app, before showing windows. GUI thread.
void ApplySkin(QApplication& app);
