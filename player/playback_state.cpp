/*
 * Defines the shared playback state, with each value starting at its type's zero.
 */
#include "player/playback_state.h"

int PackIndex = 0;
int StateIndex = 0;
int SpeedX = 0;
int SpeedY = 0;
int SpeedGif = 0;
int EndLeft = 0;
int EndTop = 0;
int DelayTicks = 0;
int BarFlag = 0;

QString FormulaX;
QString FormulaY;
QString FormulaLimX;
QString FormulaLimY;

int MaxTop = 0;
int MaxLeft = 0;

TGIFImage* AnimationGif = nullptr;
