#pragma once

// Marks an animation step or a pack load in progress. A formula may open a
// modal box in the middle of either; timers keep firing inside it, and a step
// that started there would change the playback state under the interrupted
// work. Such a tick is skipped instead (see TForm7::Timer1Timer).
class PlaybackInProgress {
public:
    PlaybackInProgress() { ++depth_; }
    ~PlaybackInProgress() { --depth_; }
    PlaybackInProgress(const PlaybackInProgress&) = delete;
    PlaybackInProgress& operator=(const PlaybackInProgress&) = delete;

    // True while a step or a load runs further up the stack.
    static bool Active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};
