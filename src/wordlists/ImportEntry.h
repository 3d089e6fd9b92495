#pragma once

#include <QString>

// One word of a word-list file, as it will be stored.
struct ImportEntry
{
    QString word;
    QString meaning;
    QString sentence; // the example sentence with its translation behind it
    QString phonetics; // without brackets or slashes; empty when the list gives none
    int line = 0; // where the entry starts in the file, counted from 1; 0 when not known
};
