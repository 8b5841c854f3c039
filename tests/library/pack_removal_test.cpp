/*
 * Tests the settings window's pack removal (Form2->DelMultClick) against a temporary install
 * folder. Each test fills the list box and the "list.ini" index itself, selects a row, clicks, and
 * compares the index byte for byte. A click with no selected row is expected to throw
 * ListIndexError and leave both the list and the index untouched.
 */
#include "list_items.h"
#include "support/error_message.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {
class PackRemoval : public testing::Test {
protected:
    // Points the program at this test's temporary install folder.
    PackRemoval() { TestWindows::UseInstallFolder(install.Path()); }

    TempInstall install;
    TestWindows windows;
};
}  // namespace

TEST_F(PackRemoval, ErasesEveryMatchingSectionLowersColAndRenumbers) {
    struct Case {
        const char* what;
        QByteArray index;
        QByteArray after;
    };
    // Per the cases, col drops by exactly one per click, however many sections match. In the first
    // case two "Cats" sections go, col falls from 3 to 2, and "Dogs" moves from project2 to
    // project1. With no index, the missing col counts as 0 and is written back as -1.
    const Case cases[] = {
        {"two sections carry the name",
         "[conf]\r\ncol=3\r\n[project1]\r\nproject_name=Cats\r\npath=a.wdlp\r\n"
         "[project2]\r\nproject_name=Dogs\r\npath=d.wdlp\r\n[project3]\r\nproject_name=Cats\r\npath=b.wdlp\r\n",
         "[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Dogs\r\npath=d.wdlp\r\n"},
        {"letter case differs: no match",
         "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=cats\r\npath=a.wdlp\r\n",
         "[conf]\r\ncol=0\r\n[project1]\r\nproject_name=cats\r\npath=a.wdlp\r\n"},
        {"section 0 is searched too",
         "[conf]\r\ncol=1\r\n[project0]\r\nproject_name=Cats\r\n[project1]\r\nproject_name=Ants\r\n",
         "[conf]\r\ncol=0\r\n[project1]\r\nproject_name=Ants\r\n"},
        {"a section above col stays",
         "[conf]\r\ncol=1\r\n[project2]\r\nproject_name=Cats\r\n",
         "[conf]\r\ncol=0\r\n[project2]\r\nproject_name=Cats\r\n"},
        {"no index: col -1 alone", {}, "[conf]\r\ncol=-1\r\n"},
        {"a huge col is no loop",
         "[conf]\r\ncol=2147483647\r\n[project5]\r\nproject_name=Cats\r\n",
         "[conf]\r\ncol=2147483646\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the index is removed first; otherwise the "no index" case
        // would not start without one.
        QFile::remove(install.FilePath(QStringLiteral("list.ini")));
        if (!c.index.isNull())
            install.Write(QStringLiteral("list.ini"), c.index);
        // This file must survive the click, because removal only edits the index and never deletes
        // a pack file.
        install.Write(QStringLiteral("mult/a.wdlp"), "pack");
        Form2->ListBox1->clear();
        Form2->ListBox1->addItems({"Ants", "Cats", "Bees"});
        // Row 1 is "Cats", the name that every case's index is searched for.
        Form2->ListBox1->setCurrentRow(1);

        Form2->DelMultClick();

        EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Ants", "Bees"}));
        EXPECT_EQ(install.Read(QStringLiteral("list.ini")), c.after);
        EXPECT_TRUE(install.Exists(QStringLiteral("mult/a.wdlp")));
    }
}

TEST_F(PackRemoval, WithoutASelectionRaisesTheIndexErrorAndChangesNothing) {
    const QByteArray index = "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Cats\r\n";
    install.Write(QStringLiteral("list.ini"), index);
    Form2->ListBox1->addItems({"Cats"});
    // The -1 in the message is the current row of a list with no selection.
    EXPECT_EQ(ErrorMessageOf<ListIndexError>([] { Form2->DelMultClick(); }),
              QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Cats"}));
    EXPECT_EQ(install.Read(QStringLiteral("list.ini")), index);
}

TEST_F(PackRemoval, LeavesNoSelectionSoASecondClickRemovesNothingMore) {
    // A double click on "−": the second click must not reach the next pack.
    const QByteArray index = "[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Cats\r\n[project2]\r\nproject_name=Bees\r\n";
    install.Write(QStringLiteral("list.ini"), index);
    Form2->ListBox1->addItems({"Cats", "Bees"});
    Form2->ListBox1->setCurrentRow(0);

    Form2->DelMultClick();
    EXPECT_TRUE(Form2->ListBox1->selectedItems().isEmpty());
    // The current row is cleared too, not only the selection. The second click then finds row -1
    // and throws instead of removing "Bees".
    EXPECT_EQ(Form2->ListBox1->currentRow(), -1);
    EXPECT_FALSE(Form2->DelMult->isEnabled());

    const QByteArray afterOne = "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Bees\r\n";
    EXPECT_EQ(install.Read(QStringLiteral("list.ini")), afterOne);
    EXPECT_EQ(ErrorMessageOf<ListIndexError>([] { Form2->DelMultClick(); }),
              QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Bees"}));
    EXPECT_EQ(install.Read(QStringLiteral("list.ini")), afterOne);
}
