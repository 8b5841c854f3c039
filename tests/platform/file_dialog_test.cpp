/*
 * Checks the open dialog wrapper. Pipe-separated filter pairs become Qt name filters. Execute is
 * run with a DialogDriver that answers each shown dialog from its planned answers in order, either
 * accepting a file or cancelling. After an acceptance OnCanClose runs and may refuse, and the
 * dialog is then shown again.
 */
#include "library/dialog_driver.h"
#include "support/test_env.h"

#include "platform/file_dialog.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(OpenDialog, FilterPairsBecomeQtNameFilters) {
    // Names and patterns alternate. Several patterns split by ';' are joined with spaces, and the
    // pairs are joined with ';;'.
    const std::pair<const char*, const char*> cases[] = {
        {"Morvallin|*.wdlp", "Morvallin (*.wdlp)"},
        {"Packs|*.wdlp;*.zip|All|*.*", "Packs (*.wdlp *.zip);;All (*.*)"},
        {"", ""},
    };
    for (const auto& [filter, qt] : cases)
        EXPECT_EQ(TOpenDialog::QtNameFilters(filter), QString(qt)) << filter;
}

TEST(OpenDialog, TheCanCloseEventSeesTheFileAndItsRefusalKeepsTheDialogOpen) {
    TempInstall folder;
    folder.Write(QStringLiteral("a.wdlp"), "a");
    TOpenDialog dialog;
    dialog.Filter = QStringLiteral("Morvallin|*.wdlp");
    QStringList asked;
    dialog.OnCanClose = [&](bool& CanClose) {
        asked << dialog.FileName;
        CanClose = asked.size() > 1;  // the first confirmation is refused
    };
    DialogDriver driver;
    driver.Plan({true, {}, folder.FilePath(QStringLiteral("a.wdlp"))});
    driver.Plan({true, {}, folder.FilePath(QStringLiteral("a.wdlp"))});  // confirmed again

    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(asked, QStringList(2, folder.FilePath(QStringLiteral("a.wdlp"))));
    // After Execute returns, no dialog is left shown.
    EXPECT_EQ(dialog.Shown(), nullptr);

    // Cancelled: no event, false.
    driver.Plan({false, {}, {}});
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(asked.size(), 2);
    // Every dialog shown got a planned answer.
    EXPECT_EQ(driver.unplanned, 0);
}
