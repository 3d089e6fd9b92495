#pragma once

#include "sentences/SentenceMatching.h"

class SettingsStore;

// Brisvane's matcher `search`, with the state it keeps: the class of its last call, the import's
// exact matching and whether the sentence chooser window is showing. It reads FuzzySearch,
// PhraseAutoFuzzy and KeyWordMatch live at every call and touches no store.
class SentenceMatcher final
{
public:
    explicit SentenceMatcher(const SettingsStore &settings);

    // `search`: 1 when `sentence` is an example of `phrase`, else 0; sets CurrentMatchClass.
    int search(const QString &sentence, const QString &phrase);
    // The rules `search` applies at this moment.
    MatchRules rules() const;

    // The class left by the last call of `search`; the lookups that take a sentence by other
    // means set it too.
    qint16 CurrentMatchClass = NoMatchClass;
    // Set for the whole of a word list import with exact matching: phrases then match fuzzily
    // only while fuzzy search is on.
    bool ImportExactMatch = false;
    // Set by the sentence chooser while it shows: the keyword rule applies only then.
    bool chooserShowing = false;

private:
    const SettingsStore &m_settings;
};
