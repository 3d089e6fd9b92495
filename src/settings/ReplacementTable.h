#pragma once

#include <QList>
#include <QPair>
#include <QString>

enum class ReplacementKind { Word, PartOfSpeech };

// When a list is parsed decides how much text an item needs after its "=":
// StartUp: ";"-ended items need one character, the tail after the last ";" two;
// Edit (typing in the word box): both need two;
// Save (the confirm button): both need one.
enum class ParseMoment { StartUp, Edit, Save };

// An ordered list of (find, replace) pairs parsed from a "find=replace;find=replace;" text.
class ReplacementTable final
{
public:
    static ReplacementTable parse(const QString &text, ReplacementKind kind, ParseMoment moment);

    // Each pair in order replaces every exact (case-sensitive) occurrence of its find text,
    // scanning from the first character and going on after the inserted text, so a replace text
    // that contains its find text is inserted once. Later pairs see earlier results.
    QString apply(const QString &text) const;

    const QList<QPair<QString, QString>> &pairs() const { return m_pairs; }
    bool isEmpty() const { return m_pairs.isEmpty(); }

private:
    QList<QPair<QString, QString>> m_pairs;
};
