// Speed of the word list with a full store of 7,999 words: the start-up fill, every ordering,
// saving the marks, and the import of a 7,999-line word list. Run by hand; prints milliseconds.
//   bench_word_list [rounds]

#include "ScriptedPrompt.h"
#include "base/EditorBoxes.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "platform/EspeakSpeechEngine.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCore.h"
#include "shell/LibrarySentenceLookup.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "shell/WordWorkspace.h"
#include "shell/widgets/Form1.h"
#include "shell/widgets/ListWidgetView.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Number of rows in the store and of lines in the import file.
constexpr int Words = 7999;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The best of `rounds` runs, in milliseconds.
double measure(int rounds, const std::function<void()> &prepare, const std::function<void()> &work)
{
    // Starts far above any real time, so the first round always replaces it.
    double best = 1e12;
    for (int i = 0; i < rounds; ++i) {
        // prepare runs before the timer starts, so its cost is never counted; only work is timed.
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The caller supplies the view, so the same bench measures both the in-memory list and the widget
// list. The workspace is built over *list and must not outlive it; it is declared after it and
// destroyed first.
struct Bench
{
    QTemporaryDir config;
    QTemporaryDir app;
    std::unique_ptr<SettingsStore> settings;
    RecordStore store;
    ProgramState state;
    ScriptedPrompt prompt;
    PlainEditorBoxes editor;
    // No sentence library: nothing is looked up.
    RecordStore noLibrary;
    // Built over noLibrary, which this code never opens.
    std::unique_ptr<LibrarySentenceLookup> sentences;
    WordListWindow window;
    std::unique_ptr<WordListView> list;
    RecordStore noMemoryAids;
    MemoryAidLookup memoryAids { noMemoryAids };
    std::unique_ptr<RealVoiceLibrary> voices;
    std::unique_ptr<WordWorkspace> words;

    Bench(std::unique_ptr<WordListView> view, const QString &name)
        : list(std::move(view))
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        settings = SettingsStore::openUserStore();
        settings->setText(Setting::WordSelect, QStringLiteral("2")); // marks shown and saved
        const QString path = app.filePath(name);
        QString error;
        // The store is created, then opened with the same password; failure ends the run.
        if (!RecordStore::create(
                path, settings->text(Setting::StorePassword), StoreKind::Word, &error)
            || !store.open(path, settings->text(Setting::StorePassword)))
            qFatal("cannot make the store: %s", qPrintable(error));
        voices = std::make_unique<RealVoiceLibrary>(*settings);
        sentences = std::make_unique<LibrarySentenceLookup>(state, *settings, noLibrary, prompt);
        words = std::make_unique<WordWorkspace>(WordListContext { state, *settings, prompt, store,
            memoryAids, *voices, *list, editor, *sentences, window });
        // Unlike a suppressed fill, list events stay on and edits are tracked during every timed
        // step.
        state.ListEventsSuppressed = false;
        state.TrackEdits = true;
    }

    void fillStore()
    {
        store.execute(QStringLiteral("BEGIN"));
        // Word text is (i*7919) % 7999, so i 1 gives word7919 and i 2 gives word7839. 7919 and
        // 7999 share no factor, so all 7999 texts differ and their order differs from id order.
        // Every third row is selected, the match class is 0..1000, and there are 97 sound files.
        for (int i = 1; i <= Words; ++i) {
            store.execute(QStringLiteral("INSERT INTO word (id, word, mean, wordsound, matchclass, "
                                         "selected) VALUES (?,?,?,?,?,?)"),
                { i, QStringLiteral("word%1").arg((i * 7919) % Words),
                    QStringLiteral("意思%1").arg(i), QStringLiteral("/v/%1.mp3").arg(i % 97),
                    (i * 31) % 1001, i % 3 == 0 ? 1 : 0 });
        }
        store.execute(QStringLiteral("COMMIT"));
    }

    void startUpFill()
    {
        // Clearing first makes every round fill an empty view.
        list->clear();
        words->list.listword();
        list->setCurrentIndex(0);
    }
};

void run(const QString &label, std::unique_ptr<WordListView> view, int rounds)
{
    // One bench and one filled store per view; every measurement below runs on this store.
    Bench bench(std::move(view), QStringLiteral("word.mdb"));
    bench.fillStore();
    WordList &list = bench.words->list;
    // Start-up fill needs no preparation, since startUpFill clears the view itself.
    const auto nothing = [] {};
    // Flips every fifth row. With 7999 rows that is rows 0, 5, ..., 7995, which is 1600 changed
    // marks before each round.
    const auto toggleMarks = [&bench] {
        for (int i = 0; i < bench.list->count(); i += 5)
            bench.list->setSelected(i, !bench.list->isSelected(i));
    };

    out() << label << " (" << Words << " words, best of " << rounds << ")\n";
    out() << "  start-up fill (listword):   "
          << measure(rounds, nothing, [&] { bench.startUpFill(); }) << " ms\n";
    out() << "  savecheck, a fifth changed: "
          << measure(rounds, toggleMarks, [&] { list.savecheck(); }) << " ms\n";
    // Each ordering is measured with toggleMarks as preparation, so the marks differ before every
    // round.
    const QList<std::pair<QString, std::function<void()>>> orderings = {
        { QStringLiteral("↓"), [&] { list.orderAscending(OrderKey::Plain); } },
        { QStringLiteral("Ctrl ↓"), [&] { list.orderAscending(OrderKey::Ctrl); } },
        { QStringLiteral("Shift ↓"), [&] { list.orderAscending(OrderKey::Shift); } },
        { QStringLiteral("↑"), [&] { list.orderDescending(OrderKey::Plain); } },
        { QStringLiteral("Ctrl ↑"), [&] { list.orderDescending(OrderKey::Ctrl); } },
        { QStringLiteral("Shift ↑"), [&] { list.orderDescending(OrderKey::Shift); } },
        { QStringLiteral("→"), [&] { list.orderByImport(OrderKey::Plain); } },
        { QStringLiteral("Ctrl →"), [&] { list.orderByImport(OrderKey::Ctrl); } },
        { QStringLiteral("Shift →"), [&] { list.orderByImport(OrderKey::Shift); } },
    };
    for (const auto &[name, order] : orderings) {
        out() << "  ordering " << name.leftJustified(8) << "          "
              << measure(rounds, toggleMarks, order) << " ms\n";
    }

    // Import of a 7,999-line list into an empty store, then the refill by match class.
    const QString listFile = bench.app.filePath(QStringLiteral("list.txt"));
    {
        // The file is closed at the end of this block, before the import reads it.
        QFile file(listFile);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the word list");
        // 7999 lines with CRLF endings; only the number after "word" changes from line to line.
        for (int i = 1; i <= Words; ++i)
            file.write("word" + QByteArray::number(i) + "=\xD2\xE2\xCB\xBC--A sentence.\r\n");
    }
    // Each round empties the word table and the view and resets NextWordId to 1, so every import
    // starts from an empty store with ids from 1.
    const double import = measure(
        rounds,
        [&] {
            bench.store.execute(QStringLiteral("DELETE FROM word"));
            bench.list->clear();
            bench.state.NextWordId = 1;
        },
        [&] { bench.words->import.ImportWordList(listFile); });
    out() << "  import of " << Words << " TXT lines:   " << import << " ms\n";
    out().flush();
}

// The import as the main window runs it: panel, word label and event handling on every line.
void runWindowImport()
{
    QTemporaryDir config;
    QTemporaryDir app;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const WorkFolders folders(app.path());
    // The letter folder is made before the core is built on it.
    QDir().mkpath(folders.letter());
    auto settings = SettingsStore::openUserStore();
    QString error;
    // Only the word store is created here; failure ends the run.
    if (!RecordStore::create(
            folders.wordStore(), settings->text(Setting::StorePassword), StoreKind::Word, &error))
        qFatal("cannot make the store: %s", qPrintable(error));
    ScriptedPrompt prompt;
    BrisvaneCore core(folders, std::move(settings), prompt, EspeakSpeechEngine::instance());
    brisvane::Form1 window(core, nullptr, nullptr);
    // The import runs only after the window has started.
    if (!window.start())
        qFatal("the main window did not start");
    window.show();
    const QString listFile = app.filePath(QStringLiteral("list.txt"));
    QFile file(listFile);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the word list");
    for (int i = 1; i <= Words; ++i)
        file.write("word" + QByteArray::number(i) + "=\xD2\xE2\xCB\xBC--A sentence.\r\n");
    file.close();
    QElapsedTimer timer;
    timer.start();
    // Timed once, not as the best of several rounds.
    window.words().import.ImportWordList(listFile);
    out() << "main window (offscreen)\n  import of " << Words
          << " TXT lines:   " << timer.nsecsElapsed() / 1e6 << " ms\n";
    timer.restart();
    // Ordered right after the import, over the rows it just wrote.
    window.words().list.orderByImport(OrderKey::Shift);
    out() << "  ordering Shift →          " << timer.nsecsElapsed() / 1e6 << " ms\n";
    out().flush();
    window.close();
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is constructed, because Qt picks the platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to 1. Without an argument
    // there are 3 rounds.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    run(QStringLiteral("in-memory list"), std::make_unique<PlainWordListView>(), rounds);

    QListWidget widget;
    // MultiSelection lets setSelected flip each row on its own, as toggleMarks needs.
    widget.setSelectionMode(QAbstractItemView::MultiSelection);
    widget.resize(260, 460);
    widget.show();
    // The same measurements through a ListWidgetView over this shown widget.
    run(QStringLiteral("list box of the main window"),
        std::make_unique<brisvane::ListWidgetView>(&widget), rounds);
    runWindowImport();
    return 0;
}
