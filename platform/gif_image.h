#pragma once

#include "platform/frame_clock.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <vector>

// Loop modes of an animated GIF: glEnabled repeats as the file's looping
// extension says; glDisabled plays the frames once.
enum TGIFAnimationLoop { glDisabled, glEnabled };

// An animated GIF image. Qt's GIF reader decodes every frame to a full image
// of the logical screen size; our own frame timer plays them:
// - each frame stays for its stored delay in hundredths of a second (0 counts
//   as 10, the value is held within 3..1000) at 12 ms per hundredth, scaled
//   by 100 / AnimationSpeed; speed 0 shows the frames as fast as the frame
//   timer fires, and no frame stays less than kFastestFrameMs;
// - a stored loop count 0 repeats for ever, n gives n passes, a file without
//   the looping extension plays once and stops on its last frame.
// Animate and the loop and speed settings survive Clear and LoadFromFile.
// The image plays only after StartAnimation (the image control starts its
// own copy); Assign makes such an independent copy.
class TGIFImage : public QObject {
    Q_OBJECT
public:
    static constexpr int kFastestFrameMs = 10;

    explicit TGIFImage(QObject* parent = nullptr);
    // An image whose frame timer runs on the given clock (tests).
    explicit TGIFImage(FrameClock& clock, QObject* parent = nullptr);
    ~TGIFImage() override;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // No frames; width and height 0.
    void Clear();
    // Replaces the frames with those of a GIF file ("\" reads as a separator).
    // A missing file raises FileOpenError; a file that is no GIF image raises
    // ImageError, as does a file above 64 MiB, which is not read. After a
    // failure the image is empty.
    void LoadFromFile(const QString& path);
    // Becomes a copy of source: frames, animation settings and clock, playing
    // nothing until started. Later changes of either do not reach the other.
    void Assign(const TGIFImage& source);

    bool Empty() const { return frames_.empty(); }
    int Width() const { return width_; }   // logical screen width
    int Height() const { return height_; }  // logical screen height
    int FrameCount() const { return static_cast<int>(frames_.size()); }

    bool Animate() const { return animate_; }
    // Switching the animation off stops a playing image on its current frame.
    void SetAnimate(bool animate);
    TGIFAnimationLoop AnimateLoop() const { return loop_; }
    void SetAnimateLoop(TGIFAnimationLoop loop) { loop_ = loop; }
    int AnimationSpeed() const { return speed_; }
    // Percent, held within 0..1000; takes effect from the next frame change.
    void SetAnimationSpeed(int percent);

    // How long frame index stays at the current speed, in milliseconds.
    int FrameDurationMs(int index) const;

    // Plays from the first frame when Animate is on and there is more than one frame.
    void StartAnimation();
    void StopAnimation();
    bool Animating() const { return timerId_ != 0; }

    int CurrentFrameIndex() const { return current_; }
    // The frame shown now (ARGB, transparent pixels with alpha 0); null when empty.
    QImage CurrentFrame() const;

signals:
    // The shown frame changed (not emitted by Clear, LoadFromFile or Assign).
    void FrameChanged(int index);

private:
    struct Frame {
        QImage image;
        int storedDelay;  // hundredths of a second, as stored in the file
    };

    void ScheduleNext(qint64 shownAt);
    void ShowNextFrame(qint64 dueAt);
    bool LastPassDone() const;

    FrameClock* clock_;
    std::vector<Frame> frames_;
    int width_ = 0;
    int height_ = 0;
    int storedLoops_ = -1;  // the looping extension's count; -1 without one
    bool animate_ = false;
    TGIFAnimationLoop loop_ = glEnabled;
    int speed_ = 100;
    int current_ = 0;
    int pass_ = 1;
    int timerId_ = 0;
};
