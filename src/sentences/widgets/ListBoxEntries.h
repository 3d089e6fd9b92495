#pragma once

#include <QStringList>

class QListWidget;

// How the library windows show a list of their logic in a list box: the lines, and which one
// is current. A current index of -1 leaves no line current and none selected.
void showEntries(QListWidget *list, const QStringList &entries, int current);
void showCurrentEntry(QListWidget *list, int current);
