/*
 * Wraps the shared phrase matching with live settings and window state: each search builds its
 * rules from the settings at that moment and records the resulting class in CurrentMatchClass.
 */
#include "sentences/SentenceMatcher.h"

#include "settings/SettingsStore.h"

SentenceMatcher::SentenceMatcher(const SettingsStore &settings)
    : m_settings(settings)
{ }

MatchRules SentenceMatcher::rules() const
{
    const bool fuzzy = m_settings.isOn(Setting::FuzzySearch);
    const bool keyWordMatch = chooserShowing && m_settings.isOn(Setting::KeyWordMatch);
    MatchRules rules;
    rules.fuzzyForEveryPhrase = fuzzy;
    // During an exact-match import, phrases lose automatic fuzzy matching, though FuzzySearch
    // still applies to every phrase.
    rules.fuzzyForPhrases = !ImportExactMatch && m_settings.isOn(Setting::PhraseAutoFuzzy);
    // The chooser's "KeyWord Match" box is enabled only while fuzzy search is on.
    rules.keywordRule = keyWordMatch && fuzzy;
    rules.keywordClause = keyWordMatch;
    return rules;
}

int SentenceMatcher::search(const QString &sentence, const QString &phrase)
{
    CurrentMatchClass = SearchPhrase(phrase).match(matchCase(sentence), rules());
    return CurrentMatchClass != NoMatchClass ? 1 : 0;
}
