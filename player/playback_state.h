#pragma once

#include <QString>

class TGIFImage;

// The playback state shared by the animation window's handlers, the bar
// placement and the formula evaluation. Values at program start are the
// zero of each type; the animation window's creation sets its own start
// values (pack and state index, end position, delay, the formula texts).

extern int PackIndex;    // index, from 0, of the playing pack in Form2->ListBox2
extern int StateIndex;   // current state: section "config<N>" and image "<N>.gif"
extern int SpeedX;       // pixels added to the window's left edge per step
extern int SpeedY;       // pixels added to the window's top edge per step
extern int SpeedGif;     // animation speed of the state's image, in percent
extern int EndLeft;      // left edge at which the state ends
extern int EndTop;       // top edge at which the state ends
extern int DelayTicks;   // steps left before the end position is tested
extern int BarFlag;      // screen edge of the bar

extern QString FormulaX;     // text of the state's "x"
extern QString FormulaY;     // text of the state's "y"
extern QString FormulaLimX;  // text of the state's "limx"
extern QString FormulaLimY;  // text of the state's "limy"

extern int MaxTop;   // primary screen height, taken at each pack load
extern int MaxLeft;  // primary screen width, taken at each pack load

// The decoded image of the current state. Made by the animation window's
// creation and owned by that window; the image control shows copies of it.
// (The reader of the state file is no variable here: every load and every
// step opens its own and releases it when done.)
extern TGIFImage* AnimationGif;
