// Removal of a pack from the library index: "−" erases every section that
// carries the selected available pack's name. The pack's file stays in "mult\".
#include "library/form2.h"

#include "library/library_files.h"
#include "library/list_box.h"
#include "platform/ini_document.h"

// Sections 0 to "col" are searched, and "col" drops by one whatever was
// erased. A missing section, or one without "project_name", reads as "0".
// The erasures, "col" and the renumbering reach the index in one write.
void TForm2::DelMultClick() {
    const QString name = ListItem(ListBox1, SelectedIndex(ListBox1));
    DeleteSelected(ListBox1);

    library::ChangeLibraryIndex(InstallDir, [&](IniDocument& index) {
        const int col = index.IntegerValue(QStringLiteral("conf"), QStringLiteral("col")).value_or(0);
        // Only present sections can match or be erased, so a huge "col" costs
        // nothing: a section that is not there has nothing to erase.
        if (col >= 0) {
            for (const int i : library::PresentProjectNumbers(index.SectionsWithKeys(), 0)) {
                if (i > col)
                    break;
                const QString section = QStringLiteral("project") + QString::number(i);
                if (index.Value(section, QStringLiteral("project_name")).value_or(QStringLiteral("0")) == name)
                    index.EraseSection(section);
            }
        }
        index.SetValue(QStringLiteral("conf"), QStringLiteral("col"), QString::number(library::WrappingAdd(col, -1)));
    });
}
