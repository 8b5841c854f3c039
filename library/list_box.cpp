#include "library/list_box.h"

#include "platform/errors.h"

#include <QListWidget>

namespace {
QListWidgetItem* ItemOrRaise(const QListWidget* list, int index) {
    QListWidgetItem* item = list->item(index);
    if (!item)
        throw ListIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return item;
}
}  // namespace

QString ListItem(const QListWidget* list, int index) { return ItemOrRaise(list, index)->text(); }

void PutListItem(QListWidget* list, int index, const QString& text) { ItemOrRaise(list, index)->setText(text); }

int SelectedIndex(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void SetSelectedIndex(QListWidget* list, int index) { list->setCurrentRow(index); }

void DeleteSelected(QListWidget* list) {
    const int index = SelectedIndex(list);
    if (index == -1)
        return;
    delete list->takeItem(index);
    // Qt has moved the selection to the next row; a second click of the same
    // button (a double click) would act on that neighbour.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}
