// Any bytes as a GIF file: the image either loads or raises a platform
// error; a loaded image plays on a test clock through its frames, a copy
// plays on its own, and nothing else may happen.
#include "platform/errors.h"
#include "platform/frame_clock.h"
#include "platform/gif_image.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckFrame(const TGIFImage& gif) {
    Check(gif.CurrentFrameIndex() >= 0 && gif.CurrentFrameIndex() < gif.FrameCount());
    // Qt's reader may give frames of another size than the logical screen
    // that Width and Height report (a screen it takes for damaged).
    Check(!gif.CurrentFrame().isNull());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1.gif"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == qint64(size));
    file.close();

    ManualFrameClock clock;
    TGIFImage gif(clock);
    try {
        gif.LoadFromFile(path);
    } catch (const PlatformError&) {
        Check(gif.Empty());
        return 0;
    }
    Check(!gif.Empty());
    gif.SetAnimate(true);
    gif.SetAnimationSpeed(static_cast<int>(size % 1200) - 100);
    gif.StartAnimation();
    TGIFImage copy(clock);
    copy.Assign(gif);
    copy.StartAnimation();
    for (int step = 0; step < 40; ++step) {
        clock.Advance(37);
        CheckFrame(gif);
        CheckFrame(copy);
    }
    gif.Clear();
    Check(gif.Empty() && gif.Width() == 0);
    clock.Advance(1000);
    CheckFrame(copy);
    return 0;
}
