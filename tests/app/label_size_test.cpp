#include "support/test_windows.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
// Whether the label's text fits inside it whole.
void ExpectTextFits(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << label->text().toStdString();
    EXPECT_GE(label->height(), metrics.height()) << label->text().toStdString();
}
}  // namespace

// The hidden main window's labels fit their text from the layout on, and
// Label1 follows each pack index written into it, growing and shrinking
// about its layout position.
TEST(HiddenWindowLabels, SizedToTheirText) {
    TestWindows windows;
    ExpectTextFits(Form3->Label1);
    ExpectTextFits(Form3->Label2);
    EXPECT_EQ(Form3->Label2->pos(), QPoint(144, 128));

    int widthOfOneDigit = Form3->Label1->width();
    for (const char* text : {"12", "2147483647", "-2147483648", "7"}) {
        Form3->Label1->setText(QString::fromLatin1(text));
        ExpectTextFits(Form3->Label1);
        EXPECT_EQ(Form3->Label1->pos(), QPoint(160, 96));
    }
    EXPECT_EQ(Form3->Label1->width(), widthOfOneDigit);  // "7" as narrow as "0" again
}
