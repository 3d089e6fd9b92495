#pragma once

// An application folder in a temporary place with letter clips, live settings, a scripted
// prompt and a speech engine whose clips are known, for the tests of clip preparation, word
// assembly and the batch run.

#include "ScriptedPrompt.h"
#include "audio/AudioWorkContext.h"
#include "audio/BatchRunDisplay.h"
#include "audio/WavClips.h"
#include "base/ProgramState.h"
#include "base/WavHeader.h"
#include "base/WorkFolders.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsStore.h"

#include "ConfigFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

// `count` samples of one value: each clip of a test is recognisable by its value.
inline QByteArray samples(int count, qint16 value)
{
    QByteArray data(count * 2, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(value, data.data() + 2 * i);
    return data;
}

inline void writeClip(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(WavHeader::clip(quint32(data.size())).toBytes() + data);
}

// "value×count" runs of 16-bit samples, to show where two clips differ.
inline QString sampleRuns(const QByteArray &data)
{
    QStringList runs;
    qint16 value = 0;
    int count = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const qint16 sample = qFromLittleEndian<qint16>(data.constData() + i);
        if (count > 0 && sample != value) {
            runs << QStringLiteral("%1x%2").arg(value).arg(count);
            count = 0;
        }
        value = sample;
        ++count;
    }
    if (count > 0)
        runs << QStringLiteral("%1x%2").arg(value).arg(count);
    return runs.join(u' ');
}

// Speaks a clip chosen by the first registered text the markup contains; every markup is noted.
class FakeSpeechEngine final : public SpeechEngine
{
public:
    struct Clip
    {
        QString fragment;
        QString token;
        QByteArray data;
    };

    void add(const QString &fragment, const QString &token, int sampleCount, qint16 value)
    {
        clips.append({ fragment, token, samples(sampleCount, value) });
    }
    QByteArray data(const QString &token) const
    {
        for (const Clip &clip : clips) {
            if (clip.token == token)
                return clip.data;
        }
        return {};
    }

    QList<SpeechVoice> voices() override { return voiceList; }
    QString defaultEnglishVoice() override { return englishDefault; }
    QString defaultChineseVoice() override { return chineseDefault; }
    // Speech aloud is only noted; an empty markup is a stop.
    void speak(const QString &markup) override { aloud << markup; }
    bool speakToFile(const QString &markup, const QString &path, QString *error) override
    {
        spoken << markup;
        for (const Clip &clip : std::as_const(clips)) {
            if (markup.contains(clip.fragment)) {
                writeClip(path, clip.data);
                return true;
            }
        }
        if (error)
            *error = QStringLiteral("no clip for ") + markup;
        return false;
    }

    QList<Clip> clips;
    // Markup spoken into files, and spoken aloud.
    QStringList spoken;
    QStringList aloud;
    // What the engine lists; none unless a test sets them.
    QList<SpeechVoice> voiceList;
    QString englishDefault;
    QString chineseDefault;
};

class RecordingDisplay final : public BatchRunDisplay
{
public:
    void setRunning(bool on) override { running << on; }
    void setCountText(const QString &text) override { counts << text; }
    void setStatusText(const QString &text) override { statuses << text; }
    void setWordProgress(int percent) override { wordProgress << percent; }
    void setOverallProgress(int percent) override { overallProgress << percent; }
    void processEvents() override { ++eventRounds; }
    bool stopRequested() const override
    {
        return stopAfterStatuses >= 0 && statuses.size() >= stopAfterStatuses;
    }

    QList<bool> running;
    QStringList counts;
    QStringList statuses;
    QList<int> wordProgress;
    QList<int> overallProgress;
    int eventRounds = 0;
    // Asks the run to stop once this many status texts were shown (-1: never).
    int stopAfterStatuses = -1;
};

class AudioFixture
{
public:
    AudioFixture()
        : folders(m_app.path())
        , wavClips(prompt)
    {
        settings = SettingsStore::openUserStore();
        QDir().mkpath(folders.tmp());
        QDir().mkpath(folders.letter());
        QDir().mkpath(folders.output());
        // Letter clips: {x}1 of 40 samples, {x}2 of 60, values by letter.
        for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
            writeClip(
                letterPath(QChar(letter), false), samples(40, letterValue(QChar(letter), false)));
            writeClip(
                letterPath(QChar(letter), true), samples(60, letterValue(QChar(letter), true)));
        }
        context = std::make_unique<AudioWorkContext>(
            AudioWorkContext { folders, *settings, state, prompt, speech, wavClips, display });
    }

    QString letterPath(QChar letter, bool last) const
    {
        return folders.letter() + u'/' + letter
            + (last ? QStringLiteral("2.wav") : QStringLiteral("1.wav"));
    }
    static qint16 letterValue(QChar letter, bool last)
    {
        return qint16(1000 + 10 * (letter.unicode() - u'a') + (last ? 5 : 0));
    }

    // Sets live settings from "Name=value;Name=value".
    void set(const QString &assignments)
    {
        for (const QString &assignment : assignments.split(u';', Qt::SkipEmptyParts)) {
            const QString name = assignment.section(u'=', 0, 0);
            const QString value = assignment.section(u'=', 1);
            bool found = false;
            for (const SettingEntry &entry : settingCatalogue()) {
                if (name.compare(QLatin1String(entry.storedName), Qt::CaseInsensitive) == 0) {
                    settings->setText(entry.setting, value);
                    found = true;
                }
            }
            QVERIFY2(found, qPrintable(name));
        }
    }

    QString path(const QString &name) const { return m_app.filePath(name); }

    // The data bytes a layout names: "w", "m", ... are the engine's clips by token, "x1"/"x2"
    // letter clips, "pN" N seconds of silence. "^2" and "^3" mark the second and third offsets
    // (0 when absent).
    struct Layout
    {
        QByteArray data;
        qint64 second = 0;
        qint64 third = 0;
    };
    Layout layout(const QString &text) const
    {
        Layout result;
        for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
            if (token == u"^2")
                result.second = result.data.size();
            else if (token == u"^3")
                result.third = result.data.size();
            else if (token.startsWith(u'p'))
                result.data += QByteArray(token.mid(1).toInt() * 32000, '\0');
            else if (token.size() == 2 && token.at(1).isDigit())
                result.data += samples(
                    token.at(1) == u'1' ? 40 : 60, letterValue(token.at(0), token.at(1) == u'2'));
            else
                result.data += speech.data(token);
        }
        return result;
    }

private:
    QTemporaryDir m_app;
    TemporaryConfigFolder m_config;

public:
    WorkFolders folders;
    std::unique_ptr<SettingsStore> settings;
    ProgramState state;
    ScriptedPrompt prompt;
    FakeSpeechEngine speech;
    WavClips wavClips;
    RecordingDisplay display;
    std::unique_ptr<AudioWorkContext> context;
};
