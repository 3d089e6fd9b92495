/*
 * Reports store failures through one critical "Error" prompt with an Ok button, each overload
 * narrowing down to a message, and reads the word filter from the live settings.
 */
#include "shell/WordListContext.h"

#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

void WordListContext::reportStoreError() const
{
    reportStoreError(wordStore);
}

void WordListContext::reportStoreError(const RecordStore &store) const
{
    reportStoreError(store.failureMessage());
}

void WordListContext::reportStoreError(const QString &message) const
{
    prompt.ask(message, QStringLiteral("Error"), PromptButtons::Ok, PromptIcon::Critical);
}

bool WordListContext::allWordsFilter() const
{
    // Only a WordSelect value of 1 counts as the all-words filter; every other value does not.
    return settings.integer(Setting::WordSelect) == 1;
}
