// Page "Плей-лист" and the bar colour: the four arrow buttons that move pack
// names between the available and the active list or within the active
// list, the buttons' enabled states, the switch that starts the player when
// the active list gains a name, and the colour button of page "Общие".
#include "library/form2.h"

#include "library/list_box.h"
#include "library/playlist_file.h"
#include "platform/color_dialog.h"
#include "platform/timer.h"
#include "player/form1.h"
#include "player/form7.h"

// The bar takes the colour only when the user confirms one. The dialog
// opens on the colour it remembers, not on the bar's.
void TForm2::sButton1Click() {
    // The bar window may not exist yet: the window can be opened from the
    // tray menu while an error box of the start-up is shown.
    if (sColorDialog1->Execute(this) && Form1)
        Form1->SetColor(sColorDialog1->Color);
}

// The handlers below trust the button states for a valid selection; a click
// without one fails at its first read, before either list changes.

// Selected active name one place up. The file follows at the next move
// between the lists or at the exit.
void TForm2::sButton2Click() {
    const int i = SelectedIndex(ListBox2);
    const QString moved = ListItem(ListBox2, i);
    const QString neighbour = ListItem(ListBox2, i - 1);
    PutListItem(ListBox2, i - 1, moved);
    PutListItem(ListBox2, i, neighbour);
    SetSelectedIndex(ListBox2, i - 1);
}

// Selected active name one place down; not saved either.
void TForm2::sButton3Click() {
    const int i = SelectedIndex(ListBox2);
    const QString moved = ListItem(ListBox2, i);
    const QString neighbour = ListItem(ListBox2, i + 1);
    PutListItem(ListBox2, i + 1, moved);
    PutListItem(ListBox2, i, neighbour);
    SetSelectedIndex(ListBox2, i + 1);
}

// Selected available name to the end of the active list; playlist saved.
void TForm2::sButton4Click() {
    const QString name = ListItem(ListBox1, SelectedIndex(ListBox1));
    ListBox2->addItem(name);
    DeleteSelected(ListBox1);
    SavePlaylist();
}

// Selected active name to the end of the available list; playlist saved.
void TForm2::sButton5Click() {
    const QString name = ListItem(ListBox2, SelectedIndex(ListBox2));
    ListBox1->addItem(name);
    DeleteSelected(ListBox2);
    SavePlaylist();
}

// Enables each button exactly when its list has what it acts on. Runs on
// every change of the lists and their selections, and when the window shows.
void TForm2::Timer1Timer() {
    const int count1 = ListBox1->count();
    const int sel1 = SelectedIndex(ListBox1);
    const int count2 = ListBox2->count();
    const int sel2 = SelectedIndex(ListBox2);
    sButton5->setEnabled(count2 != 0 && sel2 != -1);
    sButton4->setEnabled(count1 != 0 && sel1 != -1);
    DelMult->setEnabled(count1 != 0 && sel1 != -1);
    sButton2->setEnabled(count2 != 0 && count2 != 1 && sel2 != -1 && sel2 != 0);
    sButton3->setEnabled(count2 != 0 && count2 != 1 && sel2 != -1 && sel2 != count2 - 1);
}

// Starts the animation step when the active list holds a name; the step
// stops itself only when a pack ends with the list empty. Runs on every
// change of the active list. Switching on a running timer keeps its phase.
void TForm2::Timer2Timer() {
    if (ListBox2->count() > 0 && Form7)
        Form7->Timer1->SetEnabled(true);
}
