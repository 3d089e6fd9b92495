#pragma once

// The shapes a word-list file comes in. GDS is known by the file name only; the others are
// text, and Auto finds which one a text file is from the whole file.
enum class WordListFormat {
    Auto,
    Text, // the program's own lines: word=meaning--sentence, or word and meaning on two lines
    Tab, // word<TAB>meaning, optionally <TAB>sentence<TAB>translation (spreadsheets, flash cards)
    Line, // one word a line: word, optional [phonetics] or /phonetics/, part of speech and meaning
    Gds,
};
