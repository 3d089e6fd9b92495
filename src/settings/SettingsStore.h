#pragma once

#include "platform/SettingsBackend.h"
#include "settings/ReplacementTable.h"
#include "settings/SettingsCatalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The settings of one run: one live value per setting, read from and written to the per-user store
// at the moments the catalogue names. Every consumer reads the live value when it needs it; the
// windows change the live values directly, so a change takes effect at once whether or not it is
// saved. Failed reads leave defaults and failed writes are ignored: nothing here reports an error.
class SettingsStore final : public QObject
{
    Q_OBJECT

public:
    SettingsStore(std::unique_ptr<SettingsBackend> mainKey,
        std::unique_ptr<SettingsBackend> makerKey, QObject *parent = nullptr);
    ~SettingsStore() override;

    // The store of the current user (IniSettingsFile), with the store password read. The main
    // key exists after this call.
    static std::unique_ptr<SettingsStore> openUserStore();
    // The same store for a program that changes no setting (the command lines): the values are
    // read, and corrected in memory, by the same rules, but the settings files are neither
    // created nor written.
    static std::unique_ptr<SettingsStore> openUserStoreForReading();

    static QString storedName(Setting setting);
    static QString defaultText(Setting setting);

    // Live values. isOn is true for the text "1"; integer and number read the leading number
    // (integer truncates it).
    QString text(Setting setting) const;
    bool isOn(Setting setting) const;
    int integer(Setting setting) const;
    double number(Setting setting) const;
    // LrcEncoding names UTF-8 ("UTF-8" or "UTF8", any case); any other text means GBK.
    bool lrcInUtf8() const;

    // Change the live value; emits changed() when it differs and writes at once when the setting
    // is written on change. A switch takes "1" as on and anything else as off. Setting SLCtext
    // rebuilds the word table as wordListEdited() does.
    void setText(Setting setting, const QString &text);
    void setOn(Setting setting, bool on);

    // Apply the stored value to the live value by the setting's read rule. A change made this way
    // counts as a user change: a setting written on change writes its new text back.
    void readStored(Setting setting);

    // Start-up: Spell to WLC, in catalogue order.
    void readMainWindowSettings();
    // Start-up: both lists into their live values (";" appended when missing), both tables parsed.
    void readReplacementLists();
    // Start-up: true when UseSampleDB is stored as exactly "1".
    bool readUseSampleDB();
    // Settings window load: the voice settings in catalogue order, then the legacy fallback for
    // IDX (the maker key's IDX replaces an IDX that names no existing file). Voice names are left
    // as stored; matching them against the engine's voices is the window's work.
    void readVoiceSettings();
    // Sentence chooser load: KeyWordMatch and PhraseAutoFuzzy.
    void readChooserSettings();

    // Write the live value (voice names trimmed). Settings never written are not written here.
    void save(Setting setting);
    // Exit: the settings written at exit.
    void saveAtExit();
    // The confirm button: a fade delay of 0 or less becomes "1", every setting written on confirm
    // is written, and the replacement lists go through confirmReplacementLists().
    void saveOnConfirm();

    // IDX in the maker key, or nothing when absent or empty.
    std::optional<QString> legacyIndexPath() const;

    const ReplacementTable &wordTable() const { return m_wordTable; }
    const ReplacementTable &partOfSpeechTable() const { return m_partOfSpeechTable; }

    // The word box was edited: live SLCtext becomes `text` and the word table is rebuilt with the
    // edit rule.
    void wordListEdited(const QString &text);
    // The confirm button's handling of the lists: a blank box gets its default (the
    // part-of-speech default without its final line break), ";" is appended when missing, both
    // lists are written, and the part-of-speech table is rebuilt with the save rule. The word
    // table is rebuilt with the edit rule only when its text changed here, as any edit does.
    void confirmReplacementLists();

signals:
    void changed(Setting setting);

private:
    std::optional<QString> readValue(const SettingsBackend &key, Setting setting) const;
    void writeValue(Setting setting, const QString &text);
    void setLive(Setting setting, const QString &text);

    std::unique_ptr<SettingsBackend> m_mainKey;
    std::unique_ptr<SettingsBackend> m_makerKey;
    QStringList m_live; // indexed by Setting
    ReplacementTable m_wordTable;
    ReplacementTable m_partOfSpeechTable;
};
