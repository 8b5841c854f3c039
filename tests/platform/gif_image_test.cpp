/*
 * Tests TGIFImage: how long each frame stays, how many passes the looping extension gives, what
 * loading accepts or refuses, and that a copy plays on its own. Timing tests drive the image with
 * a ManualFrameClock, whose Advance runs the calls that fall due, while a FrameLog records each
 * FrameChanged with the clock's time and ExpectTimeline compares that record with the expected
 * changes. Stored delays are in hundredths of a second at 12 ms each, scaled by the speed in
 * percent.
 */
#include "platform/errors.h"
#include "platform/frame_clock.h"
#include "platform/gif_image.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kGifs = QStringLiteral(MORVALLIN_FIXTURES_DIR "/gif/");

struct Shown {
    qint64 at;
    int frame;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << "{" << s.at << " ms, frame " << s.frame << "}"; }

// Records every frame change of an image with the clock's time.
class FrameLog {
public:
    // The lambda keeps references to the log and the clock, so both must outlive any frame change
    // the image emits.
    FrameLog(TGIFImage& gif, const FrameClock& clock) {
        QObject::connect(&gif, &TGIFImage::FrameChanged, &gif,
                         [this, &clock](int index) { shown.push_back({clock.NowMs(), index}); });
    }
    std::vector<Shown> shown;
};

// The size check returns from the helper before the loop can index past the end of a short record.
void ExpectTimeline(const std::vector<Shown>& actual, const std::vector<Shown>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].frame, expected[i].frame) << "change " << i;
        EXPECT_NEAR(actual[i].at, expected[i].at, 1) << "change " << i;
    }
}

// loop_forever.gif stores delays 5, 0 and 20 hundredths: 60, 120 and 240 ms at
// 12 ms per hundredth, 0 counting as 10.
TEST(GifPacing, FramesStayForTheirDelayScaledBySpeed) {
    struct Case {
        int speed;
        std::vector<int> durations;  // of frames 0, 1, 2
    };
    // Speed is a percentage: 200 halves 60 ms to 30 and 50 doubles it to 120. Speed 0 and the 1000
    // cap both give at least 10 ms a frame, so at 1000 the 60 ms frame, 6 ms by scale, stays 10,
    // while 120 and 240 become 12 and 24.
    for (const Case& c : {Case{100, {60, 120, 240}}, Case{200, {30, 60, 120}}, Case{50, {120, 240, 480}},
                          Case{0, {10, 10, 10}},  // as fast as the frame timer fires
                          Case{1000, {10, 12, 24}}, Case{5000, {10, 12, 24}}}) {  // held at 1000
        ManualFrameClock clock;
        TGIFImage gif(clock);
        gif.LoadFromFile(kGifs + "loop_forever.gif");
        gif.SetAnimate(true);
        gif.SetAnimationSpeed(c.speed);
        FrameLog log(gif, clock);
        gif.StartAnimation();
        const qint64 cycle = c.durations[0] + c.durations[1] + c.durations[2];
        // One whole cycle plus frame 0 gives four changes: at speed 100 they fall at 60, 180, 420
        // and 480 ms.
        clock.Advance(cycle + c.durations[0]);
        SCOPED_TRACE(c.speed);
        ExpectTimeline(log.shown, {{c.durations[0], 1},
                                   {c.durations[0] + c.durations[1], 2},
                                   {cycle, 0},
                                   {cycle + c.durations[0], 1}});
    }
}

TEST(GifPacing, StoredDelaysAreHeldWithin3And1000Hundredths) {
    // stored 1, 0, 7 and 1500 hundredths
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "extreme_delays.gif");
    gif.SetAnimate(true);
    FrameLog log(gif, clock);
    gif.StartAnimation();
    // Held and scaled: 1 is raised to 3 (36 ms), 0 counts as 10 (120 ms), 7 stays (84 ms) and 1500
    // is lowered to 1000 (12000 ms), so the changes fall at 36, 156, 240 and 12240 ms.
    clock.Advance(36 + 120 + 84 + 12000);
    ExpectTimeline(log.shown, {{36, 1}, {156, 2}, {240, 3}, {12240, 0}});
}

TEST(GifPacing, SpeedChangeAppliesFromTheNextFrame) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.SetAnimate(true);
    FrameLog log(gif, clock);
    gif.StartAnimation();
    clock.Advance(10);
    gif.SetAnimationSpeed(200);  // frame 0 keeps its 60 ms; frame 1 then stays 60 instead of 120
    // Reaches 120 ms in all: frame 1 began at 60 and ends at 120 under the new speed.
    clock.Advance(110);
    ExpectTimeline(log.shown, {{60, 1}, {120, 2}});
}

TEST(GifLooping, PassesFollowTheLoopingExtension) {
    struct Case {
        const char* file;
        TGIFAnimationLoop mode;
        std::vector<int> frames;  // every frame change within 10 s
        bool stillAnimating;
    };
    const std::vector<int> onePass{1, 2};
    // loop_twice plays two passes; no_loop, and loop_forever with looping switched off, play one
    // pass; a single frame never changes. Each case stops on its last frame with nothing left on
    // the clock.
    for (const Case& c : {Case{"loop_twice.gif", glEnabled, {1, 2, 0, 1, 2}, false},
                          Case{"no_loop.gif", glEnabled, onePass, false},
                          Case{"loop_forever.gif", glDisabled, onePass, false},
                          Case{"one_frame.gif", glEnabled, {}, false}}) {
        ManualFrameClock clock;
        TGIFImage gif(clock);
        gif.LoadFromFile(kGifs + c.file);
        gif.SetAnimate(true);
        gif.SetAnimateLoop(c.mode);
        FrameLog log(gif, clock);
        gif.StartAnimation();
        clock.Advance(10000);
        std::vector<int> frames;
        for (const Shown& s : log.shown)
            frames.push_back(s.frame);
        EXPECT_EQ(frames, c.frames) << c.file;
        EXPECT_EQ(gif.Animating(), c.stillAnimating) << c.file;
        EXPECT_EQ(gif.CurrentFrameIndex(), gif.FrameCount() - 1) << c.file << " stops on its last frame";
        EXPECT_EQ(clock.Pending(), 0) << c.file;
    }
}

TEST(GifLooping, LoopCountZeroRepeatsForEver) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.SetAnimate(true);
    FrameLog log(gif, clock);
    gif.StartAnimation();
    // Each pass of loop_forever takes 60 + 120 + 240 = 420 ms and makes three changes, so a
    // hundred passes give 300.
    clock.Advance(420 * 100);  // a hundred passes
    EXPECT_EQ(log.shown.size(), 300u);
    EXPECT_TRUE(gif.Animating());
}

TEST(GifImage, AnimationNeedsAnimateAndStopsWhenSwitchedOff) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.StartAnimation();
    EXPECT_FALSE(gif.Animating());
    gif.SetAnimate(true);
    gif.StartAnimation();
    // At 70 ms frame 1 shows, since the first change falls at 60; switching Animate off then
    // freezes it there and leaves no pending clock call.
    clock.Advance(70);
    gif.SetAnimate(false);
    clock.Advance(1000);
    EXPECT_EQ(gif.CurrentFrameIndex(), 1);
    EXPECT_EQ(clock.Pending(), 0);
}

TEST(GifImage, SizeIsTheLogicalScreenAndFramesAreFull) {
    TGIFImage gif;
    gif.LoadFromFile(kGifs + "small_frames_on_screen.gif");  // 8 x 8 frames at (4, 6)
    EXPECT_EQ(gif.Width(), 40);
    EXPECT_EQ(gif.Height(), 30);
    EXPECT_EQ(gif.CurrentFrame().size(), QSize(40, 30));
    // Each frame is drawn onto the full 40 x 30 screen; (5, 7) lies inside the 8 x 8 frame placed
    // at (4, 6).
    EXPECT_EQ(gif.CurrentFrame().pixelColor(5, 7), QColor(255, 0, 0));

    gif.LoadFromFile(MORVALLIN_FIXTURES_DIR "\\gif\\walk_64x64.gif");  // "\" as separator
    EXPECT_EQ(gif.Width(), 64);
    EXPECT_EQ(gif.FrameCount(), 8);
    EXPECT_EQ(gif.CurrentFrame().pixelColor(2, 2).alpha(), 0);  // transparent corner

    gif.Clear();
    EXPECT_TRUE(gif.Empty());
    EXPECT_EQ(gif.Width(), 0);
    EXPECT_EQ(gif.Height(), 0);
    EXPECT_TRUE(gif.CurrentFrame().isNull());
}

TEST(GifImage, SettingsSurviveClearAndLoadAndSpeedIsHeldWithinRange) {
    TGIFImage gif;
    gif.SetAnimate(true);
    gif.SetAnimateLoop(glDisabled);
    gif.SetAnimationSpeed(-5);
    EXPECT_EQ(gif.AnimationSpeed(), 0);
    gif.SetAnimationSpeed(250);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.Clear();
    gif.LoadFromFile(kGifs + "no_loop.gif");
    EXPECT_TRUE(gif.Animate());
    EXPECT_EQ(gif.AnimateLoop(), glDisabled);
    EXPECT_EQ(gif.AnimationSpeed(), 250);
}

TEST(GifImage, MissingOrBrokenFilesRaiseAndLeaveTheImageEmpty) {
    TempInstall dir;
    dir.MakeDir("folder.gif");
    QFile whole(kGifs + "walk_64x64.gif");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    dir.Write("cut_in_header.gif", bytes.left(20));

    // Paths that cannot be opened raise FileOpenError whose message starts with the quoted path;
    // files that open but do not decode, below, raise ImageError naming the path.
    for (const QString& path : {dir.FilePath("missing.gif"), dir.FilePath("folder.gif")}) {
        TGIFImage gif;
        // A good image is loaded first so the Empty check shows that a failed load also drops what
        // was there before.
        gif.LoadFromFile(kGifs + "one_frame.gif");
        try {
            gif.LoadFromFile(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const FileOpenError& error) {
            EXPECT_TRUE(error.message().startsWith("Cannot open file \"" + path + "\". "));
        }
        EXPECT_TRUE(gif.Empty());
    }
    for (const QString& path : {kGifs + "garbage.gif", kGifs + "header_only.gif", kGifs + "empty.gif",
                                dir.FilePath("cut_in_header.gif")}) {
        TGIFImage gif;
        gif.LoadFromFile(kGifs + "one_frame.gif");
        try {
            gif.LoadFromFile(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const ImageError& error) {
            EXPECT_TRUE(error.message().contains(path));
        }
        EXPECT_TRUE(gif.Empty());
        EXPECT_EQ(gif.Width(), 0);
    }
}

TEST(GifImage, TruncatedFileGivesTheFramesBeforeTheCutOrAnError) {
    TempInstall dir;
    QFile whole(kGifs + "walk_64x64.gif");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Cuts every 37 bytes from 13 on: each either loads at least one whole 64 x 64 frame or raises
    // with the image left empty.
    for (qsizetype cut = 13; cut < bytes.size(); cut += 37) {
        dir.Write("cut.gif", bytes.left(cut));
        TGIFImage gif;
        try {
            gif.LoadFromFile(dir.FilePath("cut.gif"));
            EXPECT_GE(gif.FrameCount(), 1);
            EXPECT_EQ(gif.CurrentFrame().size(), QSize(64, 64));
        } catch (const ImageError&) {
            EXPECT_TRUE(gif.Empty());
        }
    }
}

TEST(GifImage, CopyAnimatesOnItsOwn) {
    ManualFrameClock clock;
    TGIFImage source(clock);
    source.LoadFromFile(kGifs + "loop_forever.gif");
    source.SetAnimate(true);
    source.SetAnimationSpeed(200);
    TGIFImage copy;
    // The copy needs no clock of its own here: its timeline below follows the same manual clock.
    copy.Assign(source);
    FrameLog copyLog(copy, clock);
    FrameLog sourceLog(source, clock);

    source.SetAnimationSpeed(50);  // later changes of the source do not reach the copy
    copy.StartAnimation();
    clock.Advance(100);
    source.Clear();
    clock.Advance(110);
    // At the copied speed 200 the frames last 30, 60 and 120 ms, so changes fall at 30, 90 and
    // 210; clearing the source at 100 ms does not interrupt them.
    ExpectTimeline(copyLog.shown, {{30, 1}, {90, 2}, {210, 0}});
    EXPECT_TRUE(sourceLog.shown.empty());
    EXPECT_EQ(copy.FrameCount(), 3);
    EXPECT_EQ(copy.AnimationSpeed(), 200);
}

}  // namespace

// A file above the size limit is refused before it is read, whatever it holds.
TEST(GifImage, FilesAboveTheSizeLimitAreRefusedUnread) {
    TempInstall dir;
    QFile big(dir.FilePath("1.gif"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray("GIF89a"));
    // The file holds only a GIF signature, so the refusal can rest on its size alone.
    ASSERT_TRUE(big.resize(64LL * 1024 * 1024 + 1));  // sparse: no disk space taken
    big.close();
    TGIFImage gif;
    try {
        // Given with a backslash separator, while the message is expected to name the path in
        // slash form.
        gif.LoadFromFile(dir.Path() + "\\1.gif");
        ADD_FAILURE() << "no error";
    } catch (const ImageError& error) {
        EXPECT_TRUE(error.message().contains(dir.FilePath("1.gif"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("64 MiB")) << error.message().toStdString();
    }
    EXPECT_TRUE(gif.Empty());
}
