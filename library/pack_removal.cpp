// Removal of a pack from the library index: "−" erases every section that
// carries the selected available pack's name. The pack's file stays in "mult\".
#include "library/form2.h"

#include "library/library_files.h"
#include "library/list_box.h"
#include "platform/ini_file.h"

// Sections 0 to "col" are searched, and "col" drops by one whatever was
// erased. A missing section, or one without "project_name", reads as "0".
void TForm2::DelMultClick() {
    {
        TIniFile listIni(InstallDir + QStringLiteral("list.ini"));
        const int col = listIni.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);

        const QString name = ListItem(ListBox1, SelectedIndex(ListBox1));
        DeleteSelected(ListBox1);

        // Only present sections can match or be erased, so a huge "col" costs
        // nothing: a section that is not there has nothing to erase.
        if (col >= 0) {
            for (const int i : library::PresentProjectNumbers(listIni, 0)) {
                if (i > col)
                    break;
                const QString section = QStringLiteral("project") + QString::number(i);
                if (listIni.ReadString(section, QStringLiteral("project_name"), QStringLiteral("0")) == name)
                    listIni.EraseSection(section);
            }
        }
        listIni.WriteInteger(QStringLiteral("conf"), QStringLiteral("col"), library::WrappingAdd(col, -1));
    }
    RefrashIndexIni();
}
