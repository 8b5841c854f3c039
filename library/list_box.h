#pragma once

#include <QString>

class QListWidget;

// The list-box operations that the settings window's handlers use, with the
// behaviour the stored playlist and library rely on: single selection, the
// selection index -1 when no item is selected.

// The text at index; an index outside the list raises ListIndexError
// "List index out of bounds (<index>)".
QString ListItem(const QListWidget* list, int index);
// Replaces the text at index (raising as ListItem does); the selection stays.
void PutListItem(QListWidget* list, int index, const QString& text);
// The index of the selected item, or -1.
int SelectedIndex(const QListWidget* list);
// Selects the item at index, which becomes the current one too.
void SetSelectedIndex(QListWidget* list, int index);
// Deletes the selected item, if there is one, and leaves the list without a
// selected (or current) item.
void DeleteSelected(QListWidget* list);
