#pragma once

#include <QPoint>
#include <QString>

// The hover hint's state, kept with the hint rather than with the playback.
extern QPoint CursorPos;  // the cursor as the last tracking run read it, screen pixels
extern QString HintText;  // the hint's text, from the language file ("msg")
