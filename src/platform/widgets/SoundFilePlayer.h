#pragma once

#include "platform/MediaPlayer.h"
#include "platform/SoundFileReader.h"

#include <QObject>

#include <memory>
#include <optional>

class QAudioSink;
class QtMediaPlayer;
class StretchSource;

// MediaPlayer for the recordings the previews play: MP3 and WAV files are decoded here
// (SoundFileReader) from the asked start to the asked end and handed to the sound server as
// plain samples through a QAudioSink, so every sample of the stretch is heard whatever the
// server does at the start of a stream. (GStreamer's sink, slaved to the pipeline's clock,
// skips what the server did not take while it was waking up: the first second or so of the
// first stretch after the server started or was idle.) Other files, or a machine without an
// audio output, go to QtMediaPlayer.
//
// position() follows what the server has taken, less what its buffer may still hold, so a caller
// that stops the player at its end time never cuts the stretch's last words.
class SoundFilePlayer final : public QObject, public MediaPlayer
{
    Q_OBJECT

public:
    explicit SoundFilePlayer(QObject *parent = nullptr);
    ~SoundFilePlayer() override;

    void play(const QString &path) override;
    void stop() override;
    bool isPlaying() const override;
    double position() const override;
    void setPosition(double seconds) override;
    void setEndPosition(double seconds) override;
    int volume() const override;
    void setVolume(int volume) override;
    double duration() const override;
    OpenState openState() const override;

private:
    QtMediaPlayer &otherPlayer();
    bool openReader(const QString &path);
    void queueStart();
    void startSink();
    void releaseSink();
    qint64 endFrame() const;
    qint64 frameOf(double seconds) const;

    SoundFileReader m_reader;
    QString m_openedStamp; // the file the reader holds: path, size and time of change
    std::unique_ptr<QtMediaPlayer> m_other;
    bool m_usingOther = false;
    QAudioSink *m_sink = nullptr;
    StretchSource *m_source = nullptr;
    // Where the stretch being played (or about to be) starts, and where it ends if not at the
    // end of the file; frames.
    qint64 m_startFrame = 0;
    std::optional<qint64> m_endFrame;
    // A start asked for that waits for the event loop, so that play(), setPosition() and
    // setEndPosition() called together start one stream; a newer start or stop() makes an
    // older one stale.
    bool m_startQueued = false;
    quint64 m_generation = 0;
    int m_volume = 100;
};
