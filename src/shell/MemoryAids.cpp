#include "shell/MemoryAids.h"

#include "shell/EditorBoxes.h"
#include "base/ProgramState.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

void MemoryAids::ShowMemoryAids()
{
    m_context.editor.setText(EditorBox::MemoryAids, QString());
    const bool hint = m_context.settings.isOn(Setting::MemAid);
    const bool root = m_context.settings.isOn(Setting::MemRoot);
    if (!hint && !root)
        return;
    m_context.editor.setText(EditorBox::MemoryAids,
                             aidsFor(m_context.editor.text(EditorBox::Word), hint, root));
}

QString MemoryAids::aidsFor(const QString &word, bool hint, bool root) const
{
    RecordStore *store = m_context.memoryAidStore;
    if ((!hint && !root) || !m_context.state.MemAidAvailable || store == nullptr)
        return {};

    QString text;
    QVariant rootNumber;
    {
        std::unique_ptr<RecordSet> words = store->openRecordSet(
            QStringLiteral("Select * from MemWord where word=?"), {word.trimmed()});
        if (!words) {
            m_context.reportStoreError(*store);
            return {};
        }
        if (words->Eof())
            return {};
        if (hint)
            text = QStringLiteral("【助记】") + words->text(QStringLiteral("Memorization"))
                + QStringLiteral("\r\n");
        rootNumber = words->Fields(QStringLiteral("RootNo"));
    }

    // A word without a root number has a hint only.
    if (root && !rootNumber.isNull()) {
        std::unique_ptr<RecordSet> roots = store->openRecordSet(
            QStringLiteral("Select * from MemRoot where Rootno=?"), {rootNumber.toLongLong()});
        if (!roots) {
            m_context.reportStoreError(*store);
        } else if (!roots->Eof()) {
            text += QStringLiteral("【词根】(") + roots->text(QStringLiteral("Root")) + u')'
                + roots->text(QStringLiteral("RootChinese"));
        }
    }
    return text;
}
