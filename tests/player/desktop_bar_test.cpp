/*
 * Checks where the desktop bar lies for each edge code, that placing it again at the same edge
 * sends it no move or resize, and how its colour, slider and opacity come from config.ini and then
 * follow the slider. The fixture only finishes an install with an empty playlist, and each test
 * creates the windows itself, so settings written beforehand are read at creation.
 */
#include "large_screen.h"
#include "player_setup.h"

#include "player/playback_state.h"

#include <QEvent>

#include <gtest/gtest.h>

using namespace player_test;

namespace {

// Counts the moves and resizes that reach a window.
class GeometryEvents : public QObject {
public:
    // The filter is installed on construction and counts only events that reach this one window.
    explicit GeometryEvents(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            ++count;
        // Returning false passes every event on unchanged, so counting never alters the window's
        // own handling.
        return false;
    }
};

class DesktopBar : public testing::Test {
protected:
    void SetUp() override { install.Finish({}); }
    PlayerInstall install;
};

// With a 1920 × 1080 screen and a bar 40 thick, code 1 lies along the bottom (y = 1080 - 40 =
// 1040), 2 the left, 3 the top, 4 the right (x = 1920 - 40 = 1880), and 0 gives no size.
TEST_F(DesktopBar, PlaceBarPutsTheBarAtTheEdgeOfItsCode) {
    Windows windows;
    MaxLeft = 1920;
    MaxTop = 1080;
    struct Case {
        int from;  // the code the bar lay at before
        int code;
        QRect bar;
    };
    for (const Case& c : {Case{1, 0, {0, 0, 0, 0}},
                          Case{0, 1, {0, 1040, 1920, 40}},
                          Case{0, 2, {0, 0, 40, 1080}},
                          Case{0, 3, {0, 0, 1920, 40}},
                          Case{0, 4, {1880, 0, 40, 1080}},
                          Case{2, 1, {0, 1040, 1920, 40}},  // from the left edge to the bottom
                          Case{4, 5, {1880, 0, 40, 1080}},  // other codes leave the bar
                          Case{3, -1, {0, 0, 1920, 40}}}) {
        // Placing at `from` first gives each case a known starting edge, because codes outside 0
        // to 4 keep whatever geometry the bar already had.
        BarFlag = c.from;
        Form7->PlaceBar();
        BarFlag = c.code;
        Form7->PlaceBar();
        EXPECT_EQ(Form1->geometry(), c.bar) << c.from << " -> " << c.code;
    }
}

TEST_F(DesktopBar, PlaceBarAtTheSameEdgeMakesNoWindowOperation) {
    Windows windows;
    BarFlag = 4;
    Form7->PlaceBar();
    GeometryEvents events(Form1);
    for (int i = 0; i < 3; ++i)
        Form7->PlaceBar();
    // Delivers any queued Move or Resize before counting, so a deferred window operation would
    // still be seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(events.count, 0);
}

TEST_F(DesktopBar, CreationRestoresColourAndTransparencyAndLiesAlongTheBottom) {
    struct Case {
        const char* settings;
        TColor colour;
        int slider;
    };
    // A transparency of 300 becomes 255, -5 becomes 0, "$20" is read as hex 32 and a missing value
    // gives 100; a colour of "red" or of the second case's value falls back to clBtnFace.
    for (const Case& c : {Case{"[config]\ncolor=255\ntransparent=300\n", 255, 255},
                          Case{"[config]\ncolor=-16777201\ntransparent=-5\n", clBtnFace, 0},
                          Case{"[config]\ntransparent=17\n", clBtnFace, 17},
                          Case{"[config]\ncolor=red\ntransparent=$20\n", clBtnFace, 32},
                          Case{"", clBtnFace, 100}}) {
        install.Write("config.ini", c.settings);
        Windows windows;
        EXPECT_EQ(Form1->Color(), c.colour) << c.settings;
        EXPECT_EQ(Form2->sTrackBar1->value(), c.slider) << c.settings;
        // Right after creation the bar's alpha is still 100; the slider's value reaches it only
        // when queued events run.
        EXPECT_EQ(Form1->AlphaBlendValue(), 100) << "applied once the message loop runs";
        EXPECT_EQ(Form1->geometry(), QRect(0, 1040, 1920, 40));
        QCoreApplication::processEvents();
        EXPECT_EQ(Form1->AlphaBlendValue(), c.slider);
    }
}

TEST_F(DesktopBar, OpacityFollowsTheSliderAsItMoves) {
    Windows windows;
    for (int position : {0, 255, 37}) {
        Form2->sTrackBar1->setValue(position);  // no timer runs: the change itself applies it
        EXPECT_EQ(Form1->AlphaBlendValue(), position);
        EXPECT_EQ(qRound(Form1->windowOpacity() * 255), position);
    }
}

}  // namespace
