/*
 * Builds the chooser window's controls and forwards each user action to SentenceChooser, while the
 * chooser drives the display back through the SentenceChooserView methods. The constructor
 * registers the window with setView and the destructor hands the chooser nullptr instead. Two
 * flags keep the window's own changes from reaching the chooser as user actions: m_filling while
 * the list is refilled, and m_hiding while the chooser hides the window.
 */
#include "sentences/widgets/Form3.h"

#include "platform/widgets/ObjectName.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvane {

Form3::Form3(SentenceChooser &chooser, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_chooser(chooser)
{
    setObjectName(QStringLiteral("Form3"));
    auto *layout = new QVBoxLayout(this);

    // The search controls and the match boxes; dictionary mode hides them all, and the list
    // moves up into their place.
    m_searchControls = new QWidget(this);
    auto *searchLayout = new QGridLayout(m_searchControls);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_search = named(new QLineEdit(m_searchControls), "Text1");
    m_newSearch = named(new QPushButton(QStringLiteral("NewSearch"), m_searchControls), "Command1");
    m_set = named(new QPushButton(QStringLiteral("Set"), m_searchControls), "Command3");
    m_fuzzy = named(new QCheckBox(QStringLiteral("Fuzzy Search"), m_searchControls), "Check1");
    m_keyWord = named(new QCheckBox(QStringLiteral("KeyWord Match"), m_searchControls), "Check2");
    m_phraseFuzzy = named(
        new QCheckBox(QStringLiteral("Fuzzy Search for Phrase "), m_searchControls), "Check3");
    searchLayout->addWidget(m_search, 0, 0, 1, 3);
    searchLayout->addWidget(m_newSearch, 0, 3);
    searchLayout->addWidget(m_set, 0, 4);
    searchLayout->addWidget(m_fuzzy, 1, 0);
    searchLayout->addWidget(m_keyWord, 1, 1);
    searchLayout->addWidget(m_phraseFuzzy, 1, 2);
    layout->addWidget(m_searchControls);

    // The list takes the window's width and every height the other controls leave.
    m_list = named(new QListWidget(this), "List1");
    layout->addWidget(m_list, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("语音文件"), this));
    m_voiceFile = named(new QLineEdit(this), "Text2");
    m_voiceFile->setReadOnly(true);
    bottom->addWidget(m_voiceFile, 1);
    auto *play = named(new QPushButton(QStringLiteral("T"), this), "Command2");
    auto *choose = named(new QPushButton(QStringLiteral("选择"), this), "Command4");
    bottom->addWidget(play);
    bottom->addWidget(choose);
    layout->addLayout(bottom);
    resize(640, 420);

    connect(m_newSearch, &QPushButton::clicked, &m_chooser, &SentenceChooser::newSearch);
    connect(m_search, &QLineEdit::returnPressed, &m_chooser, &SentenceChooser::newSearch);
    // The Set button calls lessonScopeRequested only when one has been assigned; with none it does
    // nothing.
    connect(m_set, &QPushButton::clicked, this, [this] {
        if (m_chooser.lessonScopeRequested)
            m_chooser.lessonScopeRequested();
    });
    connect(m_fuzzy, &QCheckBox::clicked, &m_chooser, &SentenceChooser::fuzzyClicked);
    connect(m_keyWord, &QCheckBox::clicked, &m_chooser, &SentenceChooser::keyWordClicked);
    connect(m_phraseFuzzy, &QCheckBox::clicked, &m_chooser, &SentenceChooser::phraseFuzzyClicked);
    // Row changes caused by setCandidates are ignored; only rows the user picks reach selectRow.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            m_chooser.selectRow(row);
    });
    // The double-clicked item is turned back into its row index, the form the chooser works with.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { m_chooser.rowDoubleClicked(m_list->row(item)); });
    connect(play, &QPushButton::clicked, &m_chooser, &SentenceChooser::play);
    connect(choose, &QPushButton::clicked, &m_chooser, &SentenceChooser::choose);
    m_chooser.setView(this);
}

Form3::~Form3()
{
    m_chooser.setView(nullptr);
}

void Form3::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void Form3::setSearchText(const QString &text)
{
    m_search->setText(text);
}

QString Form3::searchText() const
{
    return m_search->text();
}

void Form3::setCandidates(const QStringList &sentences)
{
    // clear, addItems and setCurrentRow can each emit currentRowChanged; m_filling around them
    // keeps those rows from the chooser. The list ends with no current row, so the user's first
    // pick reports a change.
    m_filling = true;
    m_list->clear();
    m_list->addItems(sentences);
    m_list->setCurrentRow(-1);
    m_filling = false;
}

void Form3::setVoiceFile(const QString &path)
{
    m_voiceFile->setText(path);
}

void Form3::setDictionaryLayout(bool dictionary)
{
    // Hiding the one container hides the search field, both buttons and the three boxes together;
    // the list's stretch lets it take the freed height.
    m_searchControls->setVisible(!dictionary);
}

void Form3::showMatchBoxes(bool fuzzy, bool keyWord, bool keyWordEnabled, bool phraseFuzzy)
{
    m_fuzzy->setChecked(fuzzy);
    m_keyWord->setChecked(keyWord);
    m_keyWord->setEnabled(keyWordEnabled);
    m_phraseFuzzy->setChecked(phraseFuzzy);
}

void Form3::showWindow()
{
    show();
    raise();
    activateWindow();
}

void Form3::hideWindow()
{
    // m_hiding marks a close event arriving during this hide as the chooser's own, not the user's.
    m_hiding = true;
    hide();
    m_hiding = false;
}

void Form3::closeEvent(QCloseEvent *event)
{
    // Accepting lets the close go ahead; the chooser hears of it through windowClosed only when
    // the close did not come from hideWindow.
    event->accept();
    if (!m_hiding)
        m_chooser.windowClosed();
}

} // namespace brisvane
