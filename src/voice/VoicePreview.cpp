/*
 * Previews the editor's word, meaning, sentence and translation. Each preview first plays the
 * box's recording through the media player when its trimmed path names an existing file; otherwise
 * it speaks the text through markup built from the current settings. Sentence playback starts at
 * the start box's time, and a timer polls the player to stop it at the end box's time.
 * chooseVoiceFile writes a picked MP3 or WAV path into a box.
 */
#include "voice/VoicePreview.h"

#include "audio/SpeechMarkup.h"
#include "base/Helpers.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"

VoicePreview::VoicePreview(
    const PreviewSources &sources, SpeechEngine &speech, MediaPlayer *player, QObject *parent)
    : QObject(parent)
    , m_context(sources)
    , m_speech(speech)
    , m_player(player)
{
    // endWatchTick runs at this interval only while a sentence plays with a non-zero end time.
    m_endWatch.setInterval(EndWatchMilliseconds);
    connect(&m_endWatch, &QTimer::timeout, this, &VoicePreview::endWatchTick);
}

bool VoicePreview::playIfUsable(EditorBox box)
{
    const QString path = text(box).trimmed();
    // A null player, a blank box or a path naming no file all fall back to speech.
    if (!m_player || path.isEmpty() || !FileExists(path))
        return false;
    m_player->play(path);
    return true;
}

void VoicePreview::speak(const QString &markup)
{
    m_speech.speak(markup);
}

void VoicePreview::previewWord()
{
    if (playIfUsable(EditorBox::WordVoice))
        return;
    const SpeechMarkup markup(m_context.settings);
    const QString word = markup.ApplyReplacements(text(EditorBox::Word), false);
    speak(m_context.settings.isOn(Setting::ECTTS) ? markup.maketxt(word)
                                                  : markup.englishMarkup(word));
}

void VoicePreview::previewMeaning()
{
    if (playIfUsable(EditorBox::MeaningVoice))
        return;
    QString meaning = text(EditorBox::Meaning);
    // The MemAid setting adds the memorization text. The MemRoot setting adds the root and its
    // Chinese, but only when the aid has a root.
    const MemoryAidChoice choice { m_context.settings.isOn(Setting::MemAid),
        m_context.settings.isOn(Setting::MemRoot) };
    std::optional<MemoryAid> aid;
    // A lookup failure is shown to the user, and the preview goes on with the plain meaning
    // because aid stays empty.
    try {
        aid = m_context.memoryAids.findChosen(
            text(EditorBox::Word), choice, m_context.state.MemAidAvailable);
    } catch (const MemoryAidLookup::Failure &failure) {
        m_context.prompt.ask(
            failure.message, QStringLiteral("Error"), PromptButtons::Ok, PromptIcon::Critical);
    }
    if (aid) {
        if (choice.hint)
            meaning += QStringLiteral("。\r\n助记：") + aid->memorization + u'。';
        if (choice.root && aid->root)
            meaning += QStringLiteral("。\r\n词根：") + aid->root->root + u'，'
                + aid->root->rootChinese;
    }
    const SpeechMarkup markup(m_context.settings);
    meaning = markup.ApplyReplacements(meaning, true);
    QString spoken;
    const QString chinese = SpeechMarkup::MeaningChineseText(meaning);
    if (markup.hasChineseVoice() && !chinese.isEmpty())
        spoken = markup.chinesePrefix() + chinese;
    // MeanAll overrides the Chinese-only text: the whole meaning goes through maketxt, whatever
    // the Chinese voice setting.
    if (m_context.settings.isOn(Setting::MeanAll))
        spoken = markup.maketxt(meaning);
    // Nothing to say still silences what is being spoken.
    speak(spoken);
}

void VoicePreview::previewSentence()
{
    if (playIfUsable(EditorBox::SentenceVoice)) {
        // m_player is non-null here, because playIfUsable returns true only when there is a
        // player.
        m_player->setPosition(leadingNumber(text(EditorBox::StartTime)));
        const double end = leadingNumber(text(EditorBox::EndTime));
        m_player->setEndPosition(end);
        // An end time of 0 starts no watch.
        if (end != 0) {
            m_endTime = end;
            m_endWatch.start();
        }
        return;
    }
    const SpeechMarkup markup(m_context.settings);
    const QString sentence = text(EditorBox::Sentence);
    speak(m_context.settings.isOn(Setting::ECTTS) ? markup.maketxt(sentence)
                                                  : markup.englishMarkup(sentence));
}

void VoicePreview::previewTranslation()
{
    if (playIfUsable(EditorBox::SentenceMeaningVoice))
        return;
    const SpeechMarkup markup(m_context.settings);
    if (!markup.hasChineseVoice())
        return;
    const QString translation = SpeechMarkup::TranslationText(text(EditorBox::Sentence));
    if (!translation.isEmpty())
        speak(markup.chinesePrefix() + translation);
}

void VoicePreview::endWatchTick()
{
    // The watch stops itself once playback ends some other way.
    if (!m_player || !m_player->isPlaying()) {
        m_endWatch.stop();
        return;
    }
    // Because this is polled, playback may run up to one interval past the end time.
    if (m_endTime <= m_player->position()) {
        m_player->stop();
        m_endWatch.stop();
    }
}

void VoicePreview::chooseVoiceFile(EditorBox box)
{
    const QString path = m_context.prompt.chooseOpenFile(
        QString(), QString(), QStringLiteral("Mp3 or WAV Files (*.mp3 *.wav)"));
    if (path.isEmpty())
        return;
    // Only the extension is checked, without regard to case: "a.Mp3" passes. Any other file leaves
    // the box unchanged.
    const QString ending = path.right(4).toUpper();
    if (ending == QLatin1String(".MP3") || ending == QLatin1String(".WAV"))
        m_context.editor.setText(box, path);
    // For a sentence box, start and end reset to 0 whether or not the chosen file was taken.
    if (box == EditorBox::SentenceVoice) {
        m_context.editor.setText(EditorBox::StartTime, QStringLiteral("0"));
        m_context.editor.setText(EditorBox::EndTime, QStringLiteral("0"));
    }
}
