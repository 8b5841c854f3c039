/*
 * Checks a balloon hint window that is shown with its tip at a screen point and hidden again.
 * ShowHint first passes the text, a permission flag and the point to OnShowHint, which may veto or
 * change them. It then sizes the window from the rendered HTML, wrapping near kMaxWidth, and moves
 * the tail to another corner when the balloon would leave the screen. ShowingChanged fires only
 * when HintShowing actually changes.
 */
#include "platform/balloon_hint.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(BalloonHint, ShowsWithItsTipAtThePointUntilHidden) {
    TsAlphaHints hints;
    int changes = 0;
    QObject::connect(&hints, &TsAlphaHints::ShowingChanged, [&] { ++changes; });
    hints.HideHint();  // none showing: nothing happens
    EXPECT_EQ(changes, 0);

    hints.ShowHint({200, 300}, QStringLiteral("Hello"), 0);
    ASSERT_TRUE(hints.HintShowing());
    EXPECT_TRUE(hints.Window()->isVisible());
    EXPECT_EQ(hints.Window()->pos(), QPoint(200, 300));
    EXPECT_TRUE(hints.Window()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(hints.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    hints.HideHint();
    EXPECT_FALSE(hints.HintShowing());
    EXPECT_FALSE(hints.Window()->isVisible());
    hints.HideHint();
    // One show and one hide; the repeated HideHint changed nothing and emitted nothing.
    EXPECT_EQ(changes, 2);
}

TEST(BalloonHint, RendersHtmlAndWrapsAtItsWidth) {
    TsAlphaHints hints;
    // Each call shows the hint again, so the width reflects only the latest text.
    const auto widthOf = [&](const QString& text) {
        hints.ShowHint({10, 10}, text, 0);
        return hints.Window()->width();
    };
    const int plain = widthOf(QStringLiteral("Hi"));
    const int bold = widthOf(QStringLiteral("<b>Hi</b>"));
    // Escaped tags appear as literal characters, so this text is wider than the rendered bold
    // word.
    const int markup = widthOf(QStringLiteral("&lt;b&gt;Hi&lt;/b&gt;"));
    EXPECT_LT(bold, markup) << "the tags are rendered, not shown";
    EXPECT_GE(bold, plain);
    EXPECT_GT(widthOf(QString()), 0) << "an empty text still has a balloon";

    widthOf(QStringLiteral("Hi"));
    const int oneLineHeight = hints.Window()->height();
    const int longWidth = widthOf(QStringLiteral("a rather long hint text that cannot fit on one line"));
    // Long text wraps: the width ends near kMaxWidth, with slack for margins and the tail, and the
    // height grows to about two lines or more.
    EXPECT_LE(longWidth, TsAlphaHints::kMaxWidth + 20);
    EXPECT_GT(longWidth, TsAlphaHints::kMaxWidth - 30);
    EXPECT_GT(hints.Window()->height(), 2 * oneLineHeight - 20) << "wrapped onto several lines";
}

TEST(BalloonHint, NearAnEdgeTheTailMovesToAnotherCornerAndStillPointsAtThePoint) {
    TsAlphaHints hints;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        QPoint point;
        QPoint (QRect::*tip)() const;  // the balloon's corner at the point
    };
    // Near the top-left the balloon's top-left corner sits on the point. At the other edges the
    // matching corner does, and the balloon stays inside the primary screen.
    for (const Case& c : {Case{{40, 40}, &QRect::topLeft},
                          Case{screen.bottomRight(), &QRect::bottomRight},
                          Case{{screen.right() - 3, 40}, &QRect::topRight},
                          Case{{40, screen.bottom()}, &QRect::bottomLeft}}) {
        hints.ShowHint(c.point, QStringLiteral("Near the edge of the screen"), 0);
        const QRect balloon = hints.Window()->geometry();
        EXPECT_TRUE(screen.contains(balloon)) << c.point.x() << "," << c.point.y();
        EXPECT_EQ((balloon.*c.tip)(), c.point);
    }
}

TEST(BalloonHint, BeforeShowEventSeesAndMayChangeTheRequest) {
    TsAlphaHints hints;
    QString seenText;
    QPoint seenPoint;
    bool allow = false;
    // All three arguments are references; setting canShow to false stops the hint before it
    // appears.
    hints.OnShowHint = [&](QString& text, bool& canShow, QPoint& point) {
        seenText = text;
        seenPoint = point;
        canShow = allow;
    };
    hints.ShowHint({5, 6}, QStringLiteral("x"), 0);
    EXPECT_EQ(seenText, QStringLiteral("x"));
    EXPECT_EQ(seenPoint, QPoint(5, 6));
    EXPECT_FALSE(hints.HintShowing());
    allow = true;
    hints.ShowHint({5, 6}, QStringLiteral("x"), 0);
    EXPECT_TRUE(hints.HintShowing());
}

}  // namespace
