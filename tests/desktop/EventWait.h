#pragma once

#include <functional>

// Runs the event loop until `done` holds or a generous deadline passes (a hung peer fails the
// test instead of blocking it). Returns `done()`.
bool SpinUntil(const std::function<bool()>& done);
