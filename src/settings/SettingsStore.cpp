/*
 * Keeps one live text per catalogue setting in m_live, starting from each entry's default, and
 * moves values between it and the main key by each entry's read rule and write moment. Reads go
 * readStored, readValue, then setText or setOn, then setLive; after construction setLive is the
 * one place that changes m_live, writes settings marked OnChange and emits changed(). The start-up
 * and window-load readers call readStored in catalogue order, and the save functions reach
 * writeValue through save(). The two replacement tables are rebuilt whenever SLCtext is set or the
 * lists are read or confirmed, each with the parse moment of that path.
 */
#include "settings/SettingsStore.h"

#include "base/Helpers.h"
#include "platform/IniSettingsFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr QChar itemEnd = u';';
const QString switchOn = QStringLiteral("1");
const QString switchOff = QStringLiteral("0");

// The enumerator's value is its row in both the catalogue and m_live, which the catalogue's
// static_assert keeps true.
int index(Setting setting)
{
    return static_cast<int>(setting);
}

// Appends ";" only when missing: "a=b" becomes "a=b;", "a=b;" stays, and an empty text becomes
// ";".
QString withItemEnd(const QString &text)
{
    return text.endsWith(itemEnd) ? text : text + itemEnd;
}

// Only a final CR LF pair is removed; a lone "\n" or "\r" stays.
QString withoutFinalLineBreak(QString text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

// The number as BASIC prints it: no needless fraction or exponent ("30", "0.5", "-3").
QString plainDecimal(double value)
{
    // Up to 15 significant digits in 'g' form, so 2.50 prints "2.5" and 30.0 prints "30".
    return QString::number(value, 'g', 15);
}

// Spaces, tabs and line breaks alone count as blank, so a box holding only "\r\n" gets its
// default.
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Either key may be null: reads then give nothing and writes are skipped. The maker key is only
// read for the legacy IDX path.
SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> mainKey,
    std::unique_ptr<SettingsBackend> makerKey, QObject *parent)
    : QObject(parent)
    , m_mainKey(std::move(mainKey))
    , m_makerKey(std::move(makerKey))
{
    // m_live must be filled in catalogue order before text() is used below, since text() indexes
    // it with at().
    for (const SettingEntry &entry : settingCatalogue())
        m_live.append(QString::fromUtf8(entry.defaultText));
    // Until the stored lists are read, the tables hold the defaults' pairs.
    m_wordTable = ReplacementTable::parse(
        withItemEnd(text(Setting::SLCtext)), ReplacementKind::Word, ParseMoment::StartUp);
    // The WLCtext default ends with "\r\n", not ";", so here it is parsed as "...;\r\n;".
    m_partOfSpeechTable = ReplacementTable::parse(
        withItemEnd(text(Setting::WLCtext)), ReplacementKind::PartOfSpeech, ParseMoment::StartUp);
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::openUserStore()
{
    // The password goes through readStored with the AsStored rule; a stored empty password is
    // dropped by readValue, so the default stays.
    auto store = std::make_unique<SettingsStore>(
        IniSettingsFile::openMainKey(), IniSettingsFile::openMakerKey());
    // The store password is needed before any of the usual reading moments.
    store->readStored(Setting::StorePassword);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openUserStoreForReading()
{
    using Access = IniSettingsFile::Access;
    // Read exactly as openUserStore does; only the access mode passed to IniSettingsFile differs.
    auto store = std::make_unique<SettingsStore>(IniSettingsFile::openMainKey(Access::ReadOnly),
        IniSettingsFile::openMakerKey(Access::ReadOnly));
    store->readStored(Setting::StorePassword);
    return store;
}

QString SettingsStore::storedName(Setting setting)
{
    return QString::fromLatin1(settingEntry(setting).storedName);
}

QString SettingsStore::defaultText(Setting setting)
{
    return QString::fromUtf8(settingEntry(setting).defaultText);
}

QString SettingsStore::text(Setting setting) const
{
    return m_live.at(index(setting));
}

bool SettingsStore::isOn(Setting setting) const
{
    // Only the exact text "1" is on; " 1" or "true" read as off.
    return text(setting) == switchOn;
}

int SettingsStore::integer(Setting setting) const
{
    const double value = std::trunc(number(setting));
    // Truncation goes toward zero (-2.7 gives -2), and clamping to the int range first keeps a
    // huge value out of an out-of-range cast.
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

bool SettingsStore::lrcInUtf8() const
{
    // Trimmed first, so " utf-8 " counts, while "UTF_8" does not.
    const QString name = text(Setting::LrcEncoding).trimmed();
    return name.compare(u"UTF-8", Qt::CaseInsensitive) == 0
        || name.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

double SettingsStore::number(Setting setting) const
{
    return leadingNumber(text(setting));
}

void SettingsStore::setText(Setting setting, const QString &newText)
{
    // SLCtext goes through wordListEdited so its table is rebuilt with the edit rule; that path
    // still ends in setLive.
    if (setting == Setting::SLCtext) {
        wordListEdited(newText);
        return;
    }
    const SettingEntry &entry = settingEntry(setting);
    // Switches live only as "1" or "0": any other text, such as "yes", becomes "0".
    if (entry.form == SettingForm::Switch) {
        setOn(setting, newText == switchOn);
        return;
    }
    setLive(setting, newText);
}

void SettingsStore::setOn(Setting setting, bool on)
{
    setLive(setting, on ? switchOn : switchOff);
}

void SettingsStore::readStored(Setting setting)
{
    // Only the main key is read here; a null or closed key or an absent value leaves the live
    // value as it is.
    const std::optional<QString> stored = m_mainKey ? readValue(*m_mainKey, setting) : std::nullopt;
    if (!stored)
        return;
    const SettingEntry &entry = settingEntry(setting);
    switch (entry.readRule) {
    case ReadRule::AsStored:
        // A box of limited length (the pauses) holds only the first characters.
        setText(setting, entry.highest > 0 ? stored->left(entry.highest) : *stored);
        break;
    case ReadRule::Switch:
        // Only the text opposite the default moves the switch; anything else leaves it.
        if (defaultText(setting) == switchOn) {
            if (*stored == switchOff)
                setOn(setting, false);
        } else if (*stored == switchOn) {
            setOn(setting, true);
        }
        break;
    case ReadRule::OnlyOneIsOn:
        // Unlike Switch, any text but "1", an empty one included, turns it off.
        setOn(setting, *stored == switchOn);
        break;
    case ReadRule::PlainDecimal:
        // The stored text is replaced by the number read from it, so a number read as 25.0 is kept
        // as "25".
        setText(setting, plainDecimal(leadingNumber(*stored)));
        break;
    case ReadRule::Choice:
        // An exact text match against each allowed number: for DispMode (1..3) "2" is taken, but "
        // 2", "02" or "4" leave the current value.
        for (int choice = entry.lowest; choice <= entry.highest; ++choice) {
            if (*stored == QString::number(choice)) {
                setText(setting, *stored);
                break;
            }
        }
        break;
    case ReadRule::ListIndex: {
        const double position = leadingNumber(*stored);
        // Outside the range the default is taken instead of clamping: for Mp3Rate (0..8) 3.4 gives
        // "3" and 9 gives the default "2".
        if (position < entry.lowest || position > entry.highest)
            setText(setting, defaultText(setting));
        else
            setText(setting, QString::number(static_cast<int>(std::nearbyint(position))));
        break;
    }
    case ReadRule::Clamped: {
        // Rounded, then held in range: for WordTimes (1..9) 0 gives "1", 12 gives "9", 4.6 gives
        // "5".
        const double value = std::clamp(
            std::nearbyint(leadingNumber(*stored)), double(entry.lowest), double(entry.highest));
        setText(setting, QString::number(static_cast<int>(value)));
        break;
    }
    }
}

void SettingsStore::readMainWindowSettings()
{
    // Relies on Spell..WLC being contiguous in enumerator order.
    for (int i = index(Setting::Spell); i <= index(Setting::WLC); ++i)
        readStored(static_cast<Setting>(i));
}

void SettingsStore::readReplacementLists()
{
    readStored(Setting::SLCtext);
    // readStored and this setText both pass through wordListEdited with the edit rule; the
    // start-up parse below must come last so the table keeps the start-up rule.
    setText(Setting::SLCtext, withItemEnd(text(Setting::SLCtext)));
    m_wordTable = ReplacementTable::parse(
        text(Setting::SLCtext), ReplacementKind::Word, ParseMoment::StartUp);

    readStored(Setting::WLCtext);
    // WLCtext goes straight to setLive, so only the parse below builds its table.
    setText(Setting::WLCtext, withItemEnd(text(Setting::WLCtext)));
    m_partOfSpeechTable = ReplacementTable::parse(
        text(Setting::WLCtext), ReplacementKind::PartOfSpeech, ParseMoment::StartUp);
}

bool SettingsStore::readUseSampleDB()
{
    // Its default is "0" and it is never written, so only a stored "1" makes this true.
    readStored(Setting::UseSampleDB);
    return isOn(Setting::UseSampleDB);
}

void SettingsStore::readVoiceSettings()
{
    for (const SettingEntry &entry : settingCatalogue()) {
        // The output extras after the chooser rows are Voice rows too, so they are read here.
        if (entry.group == SettingGroup::Voice)
            readStored(entry.setting);
    }
    // The index box still shows its prompt or names a file that is gone: an older version kept
    // the English index path in the maker key.
    if (!FileExists(text(Setting::IDX))) {
        // The maker key's IDX is taken as is, without checking that it names a file.
        if (const std::optional<QString> legacy = legacyIndexPath())
            setText(Setting::IDX, *legacy);
    }
}

void SettingsStore::readChooserSettings()
{
    for (const SettingEntry &entry : settingCatalogue()) {
        if (entry.group == SettingGroup::Chooser)
            readStored(entry.setting);
    }
}

void SettingsStore::save(Setting setting)
{
    const SettingEntry &entry = settingEntry(setting);
    // StorePassword and UseSampleDB are Never, so even a direct call leaves them unwritten.
    if (entry.written == SettingWritten::Never)
        return;
    writeValue(
        setting, entry.form == SettingForm::VoiceName ? text(setting).trimmed() : text(setting));
}

void SettingsStore::saveAtExit()
{
    for (const SettingEntry &entry : settingCatalogue()) {
        if (entry.written == SettingWritten::AtExit)
            save(entry.setting);
    }
}

void SettingsStore::saveOnConfirm()
{
    // A box whose number reads as 0, such as "0" or "-2", becomes "1" before the loop writes it.
    if (number(Setting::Delaytime) <= 0)
        setText(Setting::Delaytime, QStringLiteral("1"));
    for (const SettingEntry &entry : settingCatalogue()) {
        // Both lists are OnConfirm rows but are skipped here, because confirmReplacementLists
        // writes them after filling and ending them.
        if (entry.written == SettingWritten::OnConfirm
            && entry.form != SettingForm::ReplacementList)
            save(entry.setting);
    }
    confirmReplacementLists();
}

std::optional<QString> SettingsStore::legacyIndexPath() const
{
    return m_makerKey ? readValue(*m_makerKey, Setting::IDX) : std::nullopt;
}

void SettingsStore::wordListEdited(const QString &newText)
{
    // Parsed from the text as given, before any ";" is added.
    m_wordTable = ReplacementTable::parse(newText, ReplacementKind::Word, ParseMoment::Edit);
    setLive(Setting::SLCtext, newText);
}

void SettingsStore::confirmReplacementLists()
{
    QString partsOfSpeech = text(Setting::WLCtext);
    if (isBlank(partsOfSpeech))
        partsOfSpeech = withoutFinalLineBreak(defaultText(Setting::WLCtext));
    partsOfSpeech = withItemEnd(partsOfSpeech);
    setText(Setting::WLCtext, partsOfSpeech);
    save(Setting::WLCtext);

    QString words = text(Setting::SLCtext);
    if (isBlank(words))
        words = defaultText(Setting::SLCtext);
    words = withItemEnd(words);
    // Only a change of the box's text re-parses the word table, as any edit of it does.
    if (words != text(Setting::SLCtext))
        wordListEdited(words);
    // Written even when unchanged, so every confirm stores both lists.
    save(Setting::SLCtext);

    // Rebuilt with the save rule on every confirm, whether or not the text changed.
    m_partOfSpeechTable
        = ReplacementTable::parse(partsOfSpeech, ReplacementKind::PartOfSpeech, ParseMoment::Save);
}

std::optional<QString> SettingsStore::readValue(const SettingsBackend &key, Setting setting) const
{
    if (!key.isOpen())
        return std::nullopt;
    std::optional<QString> stored = key.read(storedName(setting));
    if (!stored)
        return std::nullopt;
    // The text ends at its first NUL, as a registry string does. An empty text is a stored
    // value like any other (a registry string keeps its NUL, so its size is never 0) and is read
    // by the setting's rule: AutoSearch turns off, a number reads 0.
    const qsizetype nul = stored->indexOf(QChar(u'\0'));
    // For example "1\0rest" reads as "1".
    if (nul >= 0)
        stored->truncate(nul);
    // Except the store password: an empty one would open no store.
    if (stored->isEmpty() && setting == Setting::StorePassword)
        return std::nullopt;
    return stored;
}

void SettingsStore::setLive(Setting setting, const QString &newText)
{
    // An unchanged text neither writes nor emits, so reading a stored value equal to the live one
    // has no effect.
    if (text(setting) == newText)
        return;
    m_live[index(setting)] = newText;
    // The write comes before changed() is emitted.
    if (settingEntry(setting).written == SettingWritten::OnChange)
        writeValue(setting, newText);
    emit changed(setting);
}

void SettingsStore::writeValue(Setting setting, const QString &newText)
{
    // A failed write is not reported: the live value keeps the user's choice for this run.
    if (m_mainKey && m_mainKey->isOpen())
        m_mainKey->write(storedName(setting), newText);
}
