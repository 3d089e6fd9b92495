#pragma once

#include <QString>
#include <QStringView>

// One line of a list that writes a word and its meaning on a line, in any of the ways lists do:
// "abandon [əˈbændən] vt.放弃；抛弃", "*abbey n.修道院", "cage [keɪdʒ] n 笼", "give up 放弃",
// "apple：苹果", "set down | 1. (使)放下", "T-shirt T恤衫", "satiric [sə'tirik] a.
// (=satirical)讽刺的", column-aligned with blanks or tabs; also the halves of a list that writes
// them on two lines
// ("abandon [ə'bændən]" then "v. 放弃") and the continuation lines of a textbook unit
// ("      vt. (upset, upset) 使不安").
struct HeadwordLine
{
    enum class Kind {
        Blank,
        Entry, // a word and its meaning
        WordOnly, // a word (and phonetics) without a meaning: a title, or the first of two lines
        MeaningOnly, // a meaning without a word: a continuation, or the second of two lines
        Other, // nothing a word list holds: prose, a word with Chinese in it
    };

    Kind kind = Kind::Blank;
    QString word;
    QString phonetics;
    QString meaning;
    QString fault; // for Other: why, in Chinese
    bool indented = false; // the line starts with blanks

    static HeadwordLine read(QStringView line);
};
