#include "platform/gif_image.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/gif_delays.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

constexpr int kMsPerStoredHundredth = 12;
constexpr int kDefaultStoredDelay = 10;
constexpr int kMinStoredDelay = 3;
constexpr int kMaxStoredDelay = 1000;
constexpr int kMaxSpeed = 1000;
// GIF files above this size are refused before they are read: a character's
// state takes a few hundred KiB to a few MiB.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// Decoded frames beyond this size are refused rather than exhausting memory.
constexpr qint64 kMaxDecodedBytes = 512LL * 1024 * 1024;
// A frame timer later than this catches up from now instead of from its due time.
constexpr qint64 kMaxLatenessMs = 250;

[[noreturn]] void RaiseNotGif(const QString& path, const QString& reason) {
    throw ImageError(QStringLiteral("\"%1\" is not a valid GIF image (%2)").arg(path, reason));
}

}  // namespace

TGIFImage::TGIFImage(QObject* parent) : TGIFImage(SystemFrameClock(), parent) {}

TGIFImage::TGIFImage(FrameClock& clock, QObject* parent) : QObject(parent), clock_(&clock) {}

TGIFImage::~TGIFImage() { StopAnimation(); }

void TGIFImage::Clear() {
    StopAnimation();
    frames_.clear();
    width_ = height_ = 0;
    storedLoops_ = -1;
    current_ = 0;
}

void TGIFImage::LoadFromFile(const QString& path) {
    Clear();
    const QString file = NativePath(path);
    std::optional<QByteArray> read = ReadWholeFileUpTo(file, kMaxFileBytes);
    if (!read)
        throw ImageError(QStringLiteral("\"%1\" is larger than %2 MiB, more than any GIF image of a pack; "
                                        "it was not read")
                             .arg(file)
                             .arg(kMaxFileBytes / (1024 * 1024)));
    QByteArray bytes = std::move(*read);
    const std::vector<int> storedDelays = StoredGifDelays(bytes);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        RaiseNotGif(file, QStringLiteral("no GIF header"));
    const QSize screen = reader.size();

    std::vector<Frame> frames;
    qint64 decodedBytes = 0;
    while (reader.canRead()) {
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            if (frames.empty())
                RaiseNotGif(file, reader.errorString());
            break;  // keep the frames before damaged data, as viewers do
        }
        decodedBytes += image.sizeInBytes();
        if (decodedBytes > kMaxDecodedBytes)
            RaiseNotGif(file, QStringLiteral("too large to decode"));
        const size_t index = frames.size();
        // Qt reports stored 0 and 1 both as 100 ms; the file's own value wins.
        const int stored = index < storedDelays.size() ? storedDelays[index]
                                                       : reader.nextImageDelay() / 10;
        frames.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), stored});
    }
    if (frames.empty())
        RaiseNotGif(file, QStringLiteral("no frames"));

    const QSize size = screen.isValid() ? screen : frames.front().image.size();
    frames_ = std::move(frames);
    width_ = size.width();
    height_ = size.height();
    // Qt: -1 for a stored count 0 (for ever), 0 without the extension, else n.
    const int qtLoops = reader.loopCount();
    storedLoops_ = qtLoops < 0 ? 0 : qtLoops == 0 ? -1 : qtLoops;
}

void TGIFImage::Assign(const TGIFImage& source) {
    if (&source == this)
        return;
    Clear();
    clock_ = source.clock_;
    frames_ = source.frames_;
    width_ = source.width_;
    height_ = source.height_;
    storedLoops_ = source.storedLoops_;
    animate_ = source.animate_;
    loop_ = source.loop_;
    speed_ = source.speed_;
}

void TGIFImage::SetAnimate(bool animate) {
    animate_ = animate;
    if (!animate)
        StopAnimation();
}

void TGIFImage::SetAnimationSpeed(int percent) {
    speed_ = std::clamp(percent, 0, kMaxSpeed);
}

int TGIFImage::FrameDurationMs(int index) const {
    int stored = frames_.at(index).storedDelay;
    if (stored == 0)
        stored = kDefaultStoredDelay;
    stored = std::clamp(stored, kMinStoredDelay, kMaxStoredDelay);
    if (speed_ == 0)
        return kFastestFrameMs;
    return std::max(stored * kMsPerStoredHundredth * 100 / speed_, kFastestFrameMs);
}

void TGIFImage::StartAnimation() {
    StopAnimation();
    if (current_ != 0 && !frames_.empty()) {
        current_ = 0;
        emit FrameChanged(0);
    }
    pass_ = 1;
    if (animate_ && frames_.size() > 1)
        ScheduleNext(clock_->NowMs());
}

void TGIFImage::StopAnimation() {
    if (timerId_) {
        clock_->Cancel(timerId_);
        timerId_ = 0;
    }
}

QImage TGIFImage::CurrentFrame() const {
    return frames_.empty() ? QImage() : frames_[current_].image;
}

void TGIFImage::ScheduleNext(qint64 shownAt) {
    const qint64 due = shownAt + FrameDurationMs(current_);
    timerId_ = clock_->Schedule(due, [this, due] {
        timerId_ = 0;
        ShowNextFrame(due);
    });
}

bool TGIFImage::LastPassDone() const {
    if (loop_ == glDisabled || storedLoops_ < 0)
        return true;  // one pass
    return storedLoops_ != 0 && pass_ >= storedLoops_;
}

void TGIFImage::ShowNextFrame(qint64 dueAt) {
    int next = current_ + 1;
    if (next == FrameCount()) {
        if (LastPassDone())
            return;  // stays on the last frame
        ++pass_;
        next = 0;
    }
    current_ = next;
    // Pace from when the frame was due, so timer lateness does not add up;
    // after a long stall go on from now rather than rush through frames.
    const qint64 now = clock_->NowMs();
    ScheduleNext(now - dueAt > kMaxLatenessMs ? now : dueAt);
    emit FrameChanged(current_);
}
