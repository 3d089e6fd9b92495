#pragma once

#include "platform/RecordedSound.h"
#include "platform/SoundRecorder.h"

#include <QBuffer>
#include <QObject>

#include <memory>
#include <optional>

class QAudioSink;
class QAudioSource;
class QIODevice;

// The recorder over Qt Multimedia: records from the default audio input in the format of the
// opened file and plays through the default audio output. Lives in the window library.
class QtSoundRecorder final : public QObject, public SoundRecorder
{
    Q_OBJECT

public:
    explicit QtSoundRecorder(QObject *parent = nullptr);
    ~QtSoundRecorder() override;

    void close() override;
    void setFileName(const QString &path) override { m_fileName = path; }
    QString fileName() const override { return m_fileName; }
    bool open() override;
    bool canRecord() const override;

    bool record() override;
    bool play() override;
    void stop() override;
    bool save() override;

    QString errorText() const override { return m_error; }

    State state() const override;
    qint64 lengthMilliseconds() const override;
    qint64 positionMilliseconds() const override;
    int level() const override;

private:
    bool fail(const QString &text);
    void takeInput();

    QString m_fileName;
    QString m_error;
    std::optional<RecordedSound> m_sound;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr; // owned by m_source
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_playing;
    int m_inputLevel = 0;
};
