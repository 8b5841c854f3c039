#pragma once

#include "support/qt_print.h"

#include <QListWidget>
#include <QStringList>

// The texts of a list box's items, in order.
inline QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}
