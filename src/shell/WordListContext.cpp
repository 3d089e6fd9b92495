#include "shell/WordListContext.h"

#include "platform/Prompt.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

void WordListContext::reportStoreError() const
{
    reportStoreError(wordStore);
}

void WordListContext::reportStoreError(const RecordStore &store) const
{
    reportStoreError(store.errorMessage());
}

void WordListContext::reportStoreError(QString message) const
{
    if (message.isEmpty())
        message = QStringLiteral("数据库操作失败。");
    prompt.ask(message, QStringLiteral("Error"), PromptButtons::Ok, PromptIcon::Critical);
}

bool WordListContext::allWordsFilter() const
{
    return settings.integer(Setting::WordSelect) == 1;
}
