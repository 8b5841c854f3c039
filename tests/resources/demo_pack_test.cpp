/*
 * Unpacks the demo pack built beside the program into a temporary folder and checks its config and
 * its four state GIFs, each 64 by 64, animated, with the colour key in the corner pixel.
 */
#include "platform/gif_image.h"
#include "platform/zip_file.h"
#include "support/test_env.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The build draws the demo pack next to the program: <build>/demo/demo.wdlp.
QString DemoPack() {
    const QString program = qEnvironmentVariable("MORVALLIN_BINARY");
    // An unset variable gives an empty path, which the test turns into a skip rather than a
    // failure.
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath() + "/demo/demo.wdlp";
}

TEST(DemoPack, HoldsTheDescriptionAndFourAnimatedStatesOfTheStatedSize) {
    const QString pack = DemoPack();
    if (pack.isEmpty())
        GTEST_SKIP() << "MORVALLIN_BINARY is not set";
    TempInstall dir;
    TZipFile::ExtractZipFile(pack, dir.FilePath("files"));
    const QByteArray config = dir.Read("files/config.ini");
    // Matching the CRLF ending means a longer value on the same key would not pass.
    EXPECT_TRUE(config.contains("project_name=Demo\r\n"));
    EXPECT_TRUE(config.contains("colimg=5\r\n"));
    for (int state = 1; state <= 4; ++state) {
        TGIFImage gif;
        gif.LoadFromFile(dir.FilePath(QStringLiteral("files/%1.gif").arg(state)));
        EXPECT_EQ(gif.Width(), 64) << state;  // "gifwidth" of the later states
        EXPECT_EQ(gif.Height(), 64) << state;
        EXPECT_GT(gif.FrameCount(), 1) << state;
        // the colour key surrounds the figure
        EXPECT_EQ(gif.CurrentFrame().pixelColor(0, 0), QColor(240, 240, 240)) << state;
    }
}

}  // namespace
