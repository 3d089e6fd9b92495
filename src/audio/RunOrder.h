#pragma once

// The order in which the batch run walks the words. The word list sets it with its orderings;
// the run reads the match-class orderings as alphabetical ones: after Ctrl+"↓", an import or
// "S" it goes by word, after Ctrl+"↑" by word descending.
enum class RunOrder {
    Store, // as the rows are stored
    ByWord,
    ByWordDescending,
    ByShuffleKey, // the `sort` column of the last shuffle
};
