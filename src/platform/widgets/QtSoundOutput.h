#pragma once

#include "platform/SoundOutput.h"

#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

// Speech played through Qt Multimedia's default audio output. Lives in the window library; when
// the machine has no audio output, play() does nothing.
class QtSoundOutput final : public QObject, public SoundOutput
{
    Q_OBJECT

public:
    explicit QtSoundOutput(QObject *parent = nullptr);
    ~QtSoundOutput() override;

    void play(const QByteArray &samples, int sampleRate) override;
    void stop() override;
    bool isPlaying() const;

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
};
