/*
 * Fills the editor's memory-aid box for the word in the editor, using the memory-aid lookup and
 * the hint and root settings.
 */
#include "shell/MemoryAids.h"

#include "base/EditorBoxes.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "settings/SettingsStore.h"

void MemoryAids::ShowMemoryAids()
{
    // The box is cleared first, so it stays empty when both settings are off, no aid is found or
    // the lookup fails.
    m_context.editor.setText(EditorBox::MemoryAids, QString());
    const bool hint = m_context.settings.isOn(Setting::MemAid);
    const bool root = m_context.settings.isOn(Setting::MemRoot);
    if (!hint && !root)
        return;
    m_context.editor.setText(
        EditorBox::MemoryAids, aidsFor(m_context.editor.text(EditorBox::Word), hint, root));
}

QString MemoryAids::aidsFor(const QString &word, bool hint, bool root) const
{
    std::optional<MemoryAid> aid;
    try {
        aid = m_context.memoryAids.findChosen(
            word, MemoryAidChoice { hint, root }, m_context.state.MemAidAvailable);
    } catch (const MemoryAidLookup::Failure &failure) {
        m_context.reportStoreError(failure.message);
        return {};
    }
    if (!aid)
        return {};
    QString text;
    if (hint)
        text = QStringLiteral("【助记】") + aid->memorization + QStringLiteral("\r\n");
    // The root part needs both the setting and a root on the aid. With hint off, it starts the
    // text without a line break before it.
    if (root && aid->root)
        text += QStringLiteral("【词根】(") + aid->root->root + u')' + aid->root->rootChinese;
    return text;
}
