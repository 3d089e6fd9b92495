/*
 * Fills a list box and sets its current row.
 */
#include "sentences/widgets/ListBoxEntries.h"

#include <QListWidget>

void showEntries(QListWidget *list, const QStringList &entries, int current)
{
    list->clear();
    list->addItems(entries);
    showCurrentEntry(list, current);
}

void showCurrentEntry(QListWidget *list, int current)
{
    list->setCurrentRow(current);
    // With -1 the selection is cleared too, so no line appears selected.
    if (current < 0)
        list->clearSelection();
}
