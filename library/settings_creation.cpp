#include "library/form2.h"

#include "app/form3.h"
#include "library/language_file.h"
#include "library/library_files.h"
#include "library/playlist_file.h"
#include "library/web_link.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/str_convert.h"
#include "platform/text_file.h"
#include "player/hover_hint.h"

#include <QTreeWidget>

namespace {
const QString kInstallPathValue = QStringLiteral("InstallPath");
const QString kLanguageValue = QStringLiteral("language");

// The list box's own search: the first item equal to the text, letter case ignored.
int IndexOfIgnoringCase(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
}  // namespace

// Reads the install folder, the update setting, the playlist and the library
// index, then applies the language file. An error ends the creation at its
// step; the window stays usable with what was set so far.
void TForm2::FormCreate() {
    sTreeView1->expandAll();
    SetFontColor(Label1, kLinkBlue);

    LibraryDir = ReadRegistryString(kInstallPathValue);
    InstallDir = ReadRegistryString(kInstallPathValue);

    {
        const TIniFile settings(InstallDir + QStringLiteral("\\config.ini"));
        const QString update = settings.ReadString(QStringLiteral("config"), QStringLiteral("update"),
                                                   BoolToStr(updatecheckbox->isChecked()));
        updatecheckbox->setChecked(StrToBool(update));
    }

    const TIniFile listIni(LibraryDir + QStringLiteral("list.ini"));
    const int col = listIni.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);
    LoadPlaylist();
    FillAvailableList(col, listIni);

    LanguageName = ReadRegistryString(kLanguageValue);
    ApplyLanguageFile();
}

void TForm2::LoadPlaylist() {
    TStringList playlist;
    playlist.LoadFromFile(PlaylistPath());
    ListBox2->clear();
    ListBox2->addItems(playlist.Lines);
    PlaylistLoaded = true;
}

// Lists the library's packs that are not in the playlist, in the order of
// their section numbers; sections above "col" are not looked at. Only the
// present sections are visited, so a huge "col" costs nothing.
void TForm2::FillAvailableList(int col, const TIniFile& listIni) {
    for (int i : library::PresentProjectNumbers(listIni)) {
        if (i > col)
            break;
        const QString section = QStringLiteral("project") + QString::number(i);
        const QString name = listIni.ReadString(section, QStringLiteral("project_name"), QString());
        if (IndexOfIgnoringCase(ListBox2, name) == -1)
            ListBox1->addItem(listIni.ReadString(section, QStringLiteral("project_name"), QStringLiteral("0")));
    }
}

void TForm2::ApplyLanguageFile() {
    const TIniFile language(LanguageFilePath(LanguageName));
    const QString section = QStringLiteral("language");
    Form3->N1->setText(language.ReadString(section, QStringLiteral("MenuConf"), Form3->N1->text()));
    Form3->N3->setText(language.ReadString(section, QStringLiteral("MenuExit"), Form3->N3->text()));
    sLabel2->setText(language.ReadString(section, QStringLiteral("cfglabel1"), sLabel2->text()));
    sButton1->setText(language.ReadString(section, QStringLiteral("cfgbutton1"), sButton1->text()));
    HintText = language.ReadString(section, QStringLiteral("msg"), QString());
}
