// The state of the Caps Lock, Num Lock and Scroll Lock keys, for the
// status bar's indicators. Where the window system cannot tell (no X11
// display, as offscreen), every lock reads as off.
#pragma once

namespace keylocks {
struct State {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};
State Query();
} // namespace keylocks
