#include "library/web_link.h"

#include "library/form2.h"
#include "platform/shell.h"

#include <QWidget>

void SetFontColor(QWidget* widget, TColor color) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, ToQColor(color));
    widget->setPalette(colours);
}

// Any button opens the maker's site; the shell's result is not needed.
void TForm2::Label1MouseDown() {
    SetFontColor(Label1, kLinkRed);
    ShellOpen(QStringLiteral(MORVALLIN_SITE_URL));
}

// Purple for the rest of the run.
void TForm2::Label1MouseUp() { SetFontColor(Label1, kLinkPurple); }
