#pragma once

#include <QString>
#include <QStringView>

// What the characters and pieces of a word-list line are: Chinese, English, phonetics, a part of
// speech. Word lists come from everywhere; these are the tests every shape shares.
namespace EnglishText {

bool isHan(char32_t c);
// Letters only phonetic transcriptions use: the IPA block, the stress and length marks, and the
// few Latin and Greek letters transcriptions borrow (æ ð ŋ θ ɡ).
bool isPhonetic(char32_t c);
bool isEnglishLetter(char32_t c);

bool holdsHan(QStringView text);
bool holdsEnglishLetter(QStringView text);
bool holdsPhonetic(QStringView text);
bool holdsDigit(QStringView text);

// Tabs as blanks, runs of blanks as one, control characters dropped, trimmed.
QString simplified(QStringView text);
// Word-list files from the wild hold binary junk now and then. Control characters have no place
// in a word (it becomes part of file names) nor in a meaning: tabs count as blanks, the others
// are dropped; nothing else changes.
QString withTabsAsBlanks(QStringView text);
// Control characters dropped; tabs kept, they separate columns.
QString withoutControlCharacters(QStringView text);

// The text between brackets or slashes is phonetics: it holds a phonetic letter, or it is made of
// English letters with a stress or length mark ("ə'bændən", "ei:"), or of two English letters or
// more when `afterWord` (right behind a headword, "[kat]"). "[C]", "[pl.]" and Chinese are not.
bool isPhoneticsText(QStringView inner, bool afterWord);
// A blank-free piece of text that is phonetics without brackets: "əˈbændən", "ˈeɪbl".
bool isBarePhonetics(QStringView token);

// The length of the part of speech that starts at `at` ("n.", "vt.", "adj.&adv.", "modal v.",
// and without the dot "n", "vt", "adj" when a meaning follows: "cage n 笼"), 0 when none does.
// Not the start of a longer word or an abbreviation ("a.m.", "nasty", "vitamin").
qsizetype partOfSpeechLength(QStringView text, qsizetype at);
// The whole text is one or more parts of speech ("n.", "adj", "v.&n.").
bool isPartsOfSpeech(QStringView text);

// A headword as learners write them: English letters with digits, blanks, hyphens, apostrophes,
// dots, a slash, "&", parentheses ("record(n)", "be fond of (doing) sth.") and commas; at most
// eight words; no Chinese, phonetics or separators.
bool isPlausibleHeadword(QStringView word);
// Why a word is not one, for the user: "单词含有汉字", "单词含有音标", "不是英文单词".
QString headwordFault(QStringView word);

// Lines that head a list or a part of it whatever follows them: "Unit 3", "Module 2 My family",
// "Lesson 5 学校", "第一单元", "(共 4615 词)", "#separator:tab", "## Unit 1". `line` is simplified.
bool isSectionHeading(QStringView line);
// Lines that head a list or a part of it rather than hold a word: "A", "- B -", "Unit 3",
// "Module 2 My family", "Lesson 5 学校", "第一单元", "(共 4615 词)", "大学英语四级词汇",
// "#separator:tab", "## Unit 1". `line` is simplified.
bool isHeading(QStringView line);

} // namespace EnglishText
