// Real lesson LRC files that nobody here wrote (tests/data/lessons, with their sources): each is
// read as the lesson import reads it, and the count of sentences and five of them, checked by eye
// against the file (EXPECTED.txt beside them), must come out: the time, the English sentence and
// its Chinese translation.

#include "manager/LessonLrc.h"

#include <QFile>
#include <QTest>

struct ExpectedSentence
{
    int line = 0;
    double time = 0;
    QString english;
    QString chinese;
};

Q_DECLARE_METATYPE(QList<ExpectedSentence>)

class LessonCorpusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realLessonsReadRight_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<QList<ExpectedSentence>>("expected");
        const QString folder = QStringLiteral(TEST_DATA_DIR "/lessons");
        QFile file(folder + QStringLiteral("/EXPECTED.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString name;
        int count = 0;
        QList<ExpectedSentence> sentences;
        const auto add = [&] {
            if (!name.isEmpty())
                QTest::newRow(qPrintable(name)) << folder + u'/' + name << count << sentences;
        };
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.startsWith(QStringLiteral("== "))) {
                add();
                name = line.mid(3).trimmed();
                sentences.clear();
            } else if (line.startsWith(QStringLiteral("sentences: "))) {
                count = line.mid(11).trimmed().toInt();
            } else if (line.startsWith(QStringLiteral("line: "))) {
                const QStringList fields = line.mid(6).split(u'\t');
                sentences.append({ fields.value(0).toInt(), fields.value(1).toDouble(),
                    fields.value(2), fields.value(3) });
            }
        }
        add();
    }
    void realLessonsReadRight()
    {
        QFETCH(QString, path);
        QFETCH(int, sentences);
        QFETCH(QList<ExpectedSentence>, expected);
        quorlen::LessonLrc lesson;
        QString error;
        QVERIFY2(quorlen::ParseLessonLrc(path, &lesson, &error), qPrintable(error));
        const qsizetype withText = std::count_if(lesson.lines.begin(), lesson.lines.end(),
            [](const quorlen::LessonLine &line) { return !line.text.isEmpty(); });
        QCOMPARE(withText, qsizetype(sentences));
        for (const ExpectedSentence &sentence : expected) {
            const auto found = std::find_if(
                lesson.lines.begin(), lesson.lines.end(), [&](const quorlen::LessonLine &line) {
                    return qAbs(line.starttime - sentence.time) < 0.0005;
                });
            QVERIFY2(found != lesson.lines.end(),
                qPrintable(QStringLiteral("no sentence at %1 s (line %2)")
                               .arg(sentence.time)
                               .arg(sentence.line)));
            // The English sentence, and its translation behind it after one blank; a sentence
            // keeps no separator bar and no outer blanks.
            const QString text = sentence.chinese.isEmpty()
                ? sentence.english
                : sentence.english + u' ' + sentence.chinese;
            QCOMPARE(found->text, text);
        }
    }
};

QTEST_GUILESS_MAIN(LessonCorpusTest)
#include "test_lesson_corpus.moc"
