#pragma once

// A sound recorder for the tests of the add-voice window.

#include "platform/SoundRecorder.h"

#include <QStringList>

// Notes every command in the order given; each command's outcome is set by the test.
class FakeRecorder final : public SoundRecorder
{
public:
    void close() override { commands << u"close"_qs; }
    void setFileName(const QString &path) override
    {
        commands << u"filename "_qs + path;
        m_fileName = path;
    }
    QString fileName() const override { return m_fileName; }
    bool open() override
    {
        commands << u"open"_qs;
        return opens;
    }
    bool canRecord() const override { return hasInput; }
    bool record() override
    {
        commands << u"record"_qs;
        return true;
    }
    bool play() override
    {
        commands << u"play"_qs;
        return true;
    }
    void stop() override { commands << u"stop"_qs; }
    bool save() override
    {
        commands << u"save"_qs;
        return saves;
    }
    QString errorText() const override { return {}; }
    State state() const override { return currentState; }
    qint64 lengthMilliseconds() const override { return length; }
    qint64 positionMilliseconds() const override { return position; }
    int level() const override { return 0; }

    QStringList commands;
    // What the recorder reports; the test sets it.
    State currentState = State::Stopped;
    qint64 length = 0;
    qint64 position = 0;
    bool opens = true;
    bool hasInput = true;
    bool saves = true;

private:
    QString m_fileName;
};
