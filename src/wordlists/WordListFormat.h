#pragma once

// The shapes a word-list file comes in. GDS is known by the file name only; the others are
// text, and Auto finds which one a text file is from the whole file.
enum class WordListFormat {
    Auto,
    Text, // the program's own lines: word=meaning--sentence, or word and meaning on two lines
    Tab, // spreadsheet and flash-card exports: word<TAB>meaning[<TAB>sentence<TAB>translation]
    Csv, // comma-separated with quoted fields, usually with a header row
    Line, // a word a line: word, phonetics, part of speech and meaning, or "word：义", "word | 义"
    Markdown, // "| word | 义 |" tables
    Json, // an array of word objects
    Gds,
};
