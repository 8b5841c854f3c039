#include "app/form3.h"

#include "library/form2.h"
#include "library/playlist_file.h"
#include "platform/ini_file.h"
#include "platform/str_convert.h"
#include "player/form1.h"

#include <QSystemTrayIcon>

// Saves the bar colour, the transparency, the update setting and the
// playlist, then takes the icon out of the notification area. An error ends
// the save at its step; choosing exit again repeats the whole save.
// The exit can come while a start-up error box is open, before every window
// exists: a window not created yet has nothing to save, and its keys keep
// their stored values.
void TForm3::FormClose() {
    {
        TIniFile settings(InstallDir + QStringLiteral("\\config.ini"));
        if (Form1)
            settings.WriteInteger(QStringLiteral("config"), QStringLiteral("color"), Form1->Color());
        if (Form2) {
            settings.WriteInteger(QStringLiteral("config"), QStringLiteral("transparent"), Form2->sTrackBar1->value());
            settings.WriteString(QStringLiteral("config"), QStringLiteral("update"),
                                 BoolToStr(Form2->updatecheckbox->isChecked()));
        }
    }

    if (Form2 && PlaylistSafeToWrite())
        SavePlaylist();

    TrayIcon1->hide();
    delete TrayIcon1;
    TrayIcon1 = nullptr;
}
