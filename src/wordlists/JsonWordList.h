#pragma once

#include "wordlists/WordListReader.h"

#include <QStringList>

// Word lists exported by apps as JSON: an array of word objects (at the top or inside an
// object), one object a line, or an object from words to meanings. Which key holds the English
// word, and which hold its phonetics, meanings and sentences, is found from the data: the key
// whose values are English headwords is the word, strings with Chinese are meanings, and those
// under a sentence's or an example's key make its sentence and translation.
namespace JsonWordList {

WordListReading read(const QStringList &lines);

} // namespace JsonWordList
