#pragma once

// The size in pixels of the whole primary screen (not its work area), as the
// windowing system reports it at the moment of the call; 0 without a screen.
int ScreenWidth();
int ScreenHeight();
