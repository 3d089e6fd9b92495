#pragma once

#include <QString>

#include <optional>

class EditorBoxes;

// A sentence of the dictionary (the longman table): the sentence and its recording's file
// name, relative to the main voice folder.
struct DictionarySentence
{
    QString sentence;
    QString soundfile;
};

// The sentence library's lookups as the word list and the editor use them. The library's own
// classes implement it; until they are part of the program, NoSentenceLookup stands in.
class SentenceLookup
{
public:
    virtual ~SentenceLookup() = default;

    // `addludra`: looks for a lesson sentence for the word in the editor's word box. On a find
    // it fills the sentence, sentence voice, start and end boxes and returns true; the match
    // class is then currentMatchClass().
    virtual bool addludra(EditorBoxes &editor) = 0;
    // The first dictionary sentence of the word (compared without regard to letter case).
    virtual std::optional<DictionarySentence> dictionarySentence(const QString &word) = 0;
    // `searchsamplea`: looks sentences up for the word rows after the first `first` rows of the
    // word store, in store order; 0 means all rows.
    virtual void searchsamplea(int first) = 0;

    virtual qint16 currentMatchClass() const = 0;
    virtual void setCurrentMatchClass(qint16 matchClass) = 0;
    // On for the whole of a word list import when exact matching was asked for.
    virtual void setImportExactMatch(bool on) = 0;
};

// Stands in while the program has no sentence library lookups: it finds nothing, writes
// nothing and only keeps the match class it was given.
class NoSentenceLookup final : public SentenceLookup
{
public:
    bool addludra(EditorBoxes &) override { return false; }
    std::optional<DictionarySentence> dictionarySentence(const QString &) override
    {
        return std::nullopt;
    }
    void searchsamplea(int) override {}
    qint16 currentMatchClass() const override { return m_matchClass; }
    void setCurrentMatchClass(qint16 matchClass) override { m_matchClass = matchClass; }
    void setImportExactMatch(bool) override {}

private:
    qint16 m_matchClass = 0;
};
