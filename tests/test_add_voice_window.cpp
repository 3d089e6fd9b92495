// The add-voice window offscreen: its buttons reach the logic, the recording panel covers the
// voice-file frame, the picker takes a widget's text, and the two ways out.

#include "AudioFixture.h"
#include "FakeRecorder.h"

#include "platform/widgets/WidgetTextPicker.h"
#include "voice/widgets/AddVoiceWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Builds an add-voice window whose recorder is a FakeRecorder; the fixture keeps a raw pointer to
// it after moving the owning pointer into the window, so tests can set its state and read the
// commands it received.
struct AddVoiceWindowFixture : AudioFixture
{
    AddVoiceWindowFixture()
    {
        // The recorder template is written as a zero-length clip before the window is built, so
        // the file exists from the window's construction on.
        writeFile(folders.recorderTemplate(), WavHeader::clip(0).toBytes());
        auto fake = std::make_unique<FakeRecorder>();
        recorder = fake.get();
        window = std::make_unique<brisvane::AddVoiceWindow>(folders, *settings, prompt, speech,
            SpeechPrefixes { [] { return u"<en>"_qs; }, [] { return u"<zh>"_qs; } },
            std::move(fake));
    }

    // Fails the test when the named button is missing or hidden, so a click on a button the user
    // could not see never passes. QVERIFY2 returns only from this helper, not from the calling
    // test.
    void click(const QString &name)
    {
        auto *button = window->findChild<QPushButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString keyBox() const
    {
        return window->findChild<QPlainTextEdit *>(u"Text1"_qs)->toPlainText();
    }
    QLineEdit *voiceFileBox() const { return window->findChild<QLineEdit *>(u"Text2"_qs); }
    // The recording panel and the voice-file box share one place in the window; this reports
    // whether the panel is the one shown.
    bool recorderShown() const
    {
        return window->findChild<QWidget *>(u"RecorderFrame"_qs)->isVisible();
    }

    FakeRecorder *recorder = nullptr;
    std::unique_ptr<brisvane::AddVoiceWindow> window;
};

// A press on the picker and its release at a point of the screen.
void pickAt(WidgetTextPicker *picker, const QPoint &global)
{
    // The press goes to the picker itself. The release is built by hand with an explicit global
    // point, because that point lies in another window and QTest places its events only inside the
    // target widget.
    QTest::mousePress(picker, Qt::LeftButton);
    QMouseEvent release(QEvent::MouseButtonRelease, picker->mapFromGlobal(global), global,
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &release);
}

} // namespace

class AddVoiceWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsDriveTheLogic()
    {
        AddVoiceWindowFixture f;
        // Opening for a sentence sets the window title that the next comparison checks.
        f.window->open(RealVoice::Sentence);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCOMPARE(f.window->windowTitle(), u"例句录音"_qs);

        QTest::keyClicks(f.window->findChild<QPlainTextEdit *>(u"Text1"_qs), u"apple"_qs);
        QCOMPARE(f.window->logic().keyText(), u"apple"_qs);
        f.click(u"SpeakButton"_qs);
        // The speech fake records every text spoken. The key goes out with the English prefix,
        // after an earlier empty entry.
        QCOMPARE(f.speech.aloud, (QStringList { QString(), u"<en>apple"_qs }));

        QVERIFY(!f.recorderShown());
        f.click(u"RecordButton"_qs);
        QVERIFY(f.recorderShown());
        QVERIFY(!f.voiceFileBox()->isVisible());
        // Clearing first leaves only what the three transport clicks send, whatever the recorder
        // received before.
        f.recorder->commands.clear();
        f.click(u"TransportRecord"_qs);
        f.click(u"TransportStop"_qs);
        f.click(u"TransportPlay"_qs);
        QCOMPARE(f.recorder->commands, (QStringList { u"record"_qs, u"stop"_qs, u"play"_qs }));

        // The bar follows the recorder: busy while it records, the playing position of the
        // sound while it plays, empty when stopped.
        auto *bar = f.window->findChild<QProgressBar *>(u"Progress"_qs);
        auto *position = f.window->findChild<QLabel *>(u"Position"_qs);
        // QTRY_ lets the window pick up the fake's state on its own schedule; nothing here tells
        // the window that the state changed.
        f.recorder->currentState = SoundRecorder::State::Recording;
        f.recorder->length = f.recorder->position = 1500;
        // A maximum of 0 turns the bar into a busy indicator. The label shows 1500 ms as "1.5 /
        // 1.5 秒".
        QTRY_COMPARE(bar->maximum(), 0);
        QTRY_COMPARE(position->text(), u"1.5 / 1.5 秒"_qs);
        f.recorder->currentState = SoundRecorder::State::Playing;
        f.recorder->length = 4000;
        f.recorder->position = 1000;
        // While playing, the bar runs from 0 to the sound's length: 1000 of 4000 ms.
        QTRY_COMPARE(bar->value(), 1000);
        QCOMPARE(bar->maximum(), 4000);
        f.recorder->currentState = SoundRecorder::State::Stopped;
        QTRY_COMPARE(bar->value(), 0);

        // The prompt answers the save dialog with this path; the dialog is expected to start from
        // the key text "apple".
        f.prompt.queueChoice(u"/v/apple.wav"_qs);
        f.click(u"SaveButton"_qs);
        QVERIFY(!f.recorderShown());
        QCOMPARE(f.voiceFileBox()->text(), u"/v/apple.wav"_qs);
        QCOMPARE(f.prompt.last()->start, u"apple"_qs);
    }

    void pickerTakesTheTextUnderThePointer()
    {
        AddVoiceWindowFixture f;
        f.window->open(RealVoice::Word);
        QWidget other;
        other.setGeometry(600, 100, 300, 300);
        auto *line = new QLineEdit(u"from a line box"_qs, &other);
        line->setGeometry(10, 10, 200, 30);
        auto *list = new QListWidget(&other);
        list->setGeometry(10, 60, 200, 200);
        list->addItems({ u"first"_qs, u"second"_qs });
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto *picker = f.window->findChild<WidgetTextPicker *>(u"Picker"_qs);

        pickAt(picker, line->mapToGlobal(QPoint(20, 10)));
        QCOMPARE(f.keyBox(), u"from a line box"_qs);
        const QRect second = list->visualItemRect(list->item(1));
        // visualItemRect is in viewport coordinates, so the centre is mapped to the screen from
        // the viewport, not from the list.
        pickAt(picker, list->viewport()->mapToGlobal(second.center()));
        QCOMPARE(f.keyBox(), u"second"_qs);
        // Over nothing of this program the key stays.
        pickAt(picker, QPoint(1200, 800));
        QCOMPARE(f.keyBox(), u"second"_qs);
    }

    void exitAndCloseBox()
    {
        AddVoiceWindowFixture f;
        QSignalSpy toSettings(f.window.get(), &brisvane::AddVoiceWindow::returnToSettings);
        QSignalSpy toMain(f.window.get(), &brisvane::AddVoiceWindow::returnToMain);
        f.window->open(RealVoice::Word);
        f.voiceFileBox()->setText(u"/v/pear.wav"_qs);
        // Exit hides the window, sends returnToSettings only, and closes the recorder.
        f.click(u"ExitButton"_qs);
        QVERIFY(!f.window->isVisible());
        QCOMPARE(toSettings.size(), 1);
        QCOMPARE(toMain.size(), 0);
        QCOMPARE(f.recorder->commands, QStringList { u"close"_qs });

        f.window->open(RealVoice::Meaning);
        // Reopening after Exit keeps the voice-file box. Closing the window clears it and sends
        // returnToMain instead.
        QCOMPARE(f.voiceFileBox()->text(), u"/v/pear.wav"_qs);
        f.window->close();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(toSettings.size(), 1);
        QCOMPARE(toMain.size(), 1);
        QCOMPARE(f.voiceFileBox()->text(), QString());

        // At the program's end nothing else shows.
        f.window->open(RealVoice::Word);
        f.recorder->commands.clear();
        // dismiss closes the recorder and hides the window without sending either signal.
        f.window->dismiss();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.recorder->commands, QStringList { u"close"_qs });
        QCOMPARE(toSettings.size(), 1);
        QCOMPARE(toMain.size(), 1);
    }
};

QTEST_MAIN(AddVoiceWindowTest)
#include "test_add_voice_window.moc"
