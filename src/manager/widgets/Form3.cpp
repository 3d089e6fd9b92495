/*
 * Builds the sentence search window and wires its controls to the SentenceSearch member: the
 * search box and check boxes feed its settings, the buttons run searches, and the result list goes
 * through an EntryListBinding. The lesson scope window is a child made here and opened by "Course
 * Select". open() resets the controls first, so their signals reach the logic before m_search.open
 * runs.
 */
#include "manager/widgets/Form3.h"

#include "manager/widgets/EntryListBinding.h"
#include "manager/widgets/SentenceEditArea.h"
#include "platform/widgets/ObjectName.h"
#include "sentences/widgets/Form4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorlen {

Form3::Form3(RecordStore &library, LessonFilter &filter, Prompt &prompt, MediaPlayer *player,
    QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_search(library, filter, prompt, player)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("例句管理"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    m_searchBox = named(new QLineEdit(this), "Text1");
    auto *newSearch = named(new QPushButton(QStringLiteral("New Search"), this), "Command1");
    auto *searchNext = named(new QPushButton(QStringLiteral("Search Next"), this), "Command2");
    auto *courseSelect = named(new QPushButton(QStringLiteral("Course Select"), this), "Command3");
    m_fuzzy = named(new QCheckBox(QStringLiteral("Fuzzy Search"), this), "Check1");
    m_keyWord = named(new QCheckBox(QStringLiteral("KeyWord Match"), this), "Check2");
    m_phraseFuzzy
        = named(new QCheckBox(QStringLiteral("Fuzzy Search for Phrase "), this), "Check3");
    m_matchOnly
        = named(new QCheckBox(QStringLiteral("Display Match Sentence only "), this), "Check4");
    top->addWidget(m_searchBox, 0, 0, 1, 2);
    top->addWidget(newSearch, 0, 2);
    top->addWidget(searchNext, 0, 3);
    top->addWidget(courseSelect, 0, 4);
    top->addWidget(m_fuzzy, 1, 0);
    top->addWidget(m_keyWord, 1, 1);
    top->addWidget(m_phraseFuzzy, 1, 2);
    top->addWidget(m_matchOnly, 1, 3, 1, 2);
    layout->addLayout(top);

    // The list takes every width and height the other controls leave; the edit area stays at
    // the bottom.
    auto *results = named(new QListWidget(this), "List1");
    results->setMinimumHeight(80);
    layout->addWidget(results, 1);
    SentenceEditArea editArea(this, layout,
        { "Text2", "Text3", "Text4", "Command4", "Command5", "Command6" }, 80,
        QStringLiteral("Del （Ctrl+X）"));
    resize(700, 520);

    // KeyWord Match starts disabled; the Fuzzy Search handler below enables it when the logic
    // allows.
    m_keyWord->setEnabled(false);
    // The box starts with the logic's own setting.
    m_matchOnly->setChecked(m_search.displayMatchOnly());
    // Made with this window as parent, so it is deleted with it; it gets the same filter reference
    // as the search logic.
    m_scopeWindow = new brisvane::Form4(library, filter, prompt, QStringLiteral("课文选择"), this);

    new EntryListBinding(m_search.results(), results, [this](int row) { m_search.chooseRow(row); });
    connect(results, &QListWidget::itemDoubleClicked, this,
        [this, results](QListWidgetItem *item) { m_search.playRow(results->row(item)); });
    // Each change of text, typed or made by clear() in open(), reaches setSearchText.
    connect(m_searchBox, &QLineEdit::textChanged, &m_search, &SentenceSearch::setSearchText);
    connect(m_searchBox, &QLineEdit::returnPressed, &m_search, &SentenceSearch::newSearch);
    connect(newSearch, &QPushButton::clicked, &m_search, &SentenceSearch::newSearch);
    connect(searchNext, &QPushButton::clicked, &m_search, &SentenceSearch::searchNext);
    connect(courseSelect, &QPushButton::clicked, m_scopeWindow, &brisvane::Form4::open);
    connect(m_fuzzy, &QCheckBox::toggled, this, [this](bool checked) {
        m_search.setFuzzySearch(checked);
        // After each toggle the logic decides whether KeyWord Match can be used.
        m_keyWord->setEnabled(m_search.keyWordMatchEnabled());
    });
    connect(m_keyWord, &QCheckBox::toggled, &m_search, &SentenceSearch::setKeyWordMatch);
    connect(
        m_phraseFuzzy, &QCheckBox::toggled, &m_search, &SentenceSearch::setFuzzySearchForPhrase);
    // clicked fires only for the user's clicks, not for setChecked, so open()'s reset of this box
    // does not reach the logic, unlike the boxes wired with toggled.
    connect(m_matchOnly, &QCheckBox::clicked, &m_search, &SentenceSearch::setDisplayMatchOnly);
    editArea.bind(m_search);
    // Made last, so its filters cover every control built above.
    new CtrlXRelease(this, [this] { m_search.deleteSentenceWithoutAsking(); });
}

// Members are destroyed right after this body and before the QWidget base deletes the children, so
// the blocking has to happen here.
Form3::~Form3()
{
    // The logic is a member and goes before the widgets: nothing they send on their way out
    // may reach it.
    for (QWidget *child : findChildren<QWidget *>())
        child->blockSignals(true);
}

void Form3::open()
{
    // The controls as a newly built window has them; the logic starts afresh likewise.
    m_searchBox->clear();
    // setChecked raises toggled only when the state changes, so a box that is already unchecked
    // sends nothing and the logic keeps its own value.
    m_fuzzy->setChecked(false);
    m_keyWord->setChecked(false);
    m_phraseFuzzy->setChecked(false);
    m_matchOnly->setChecked(true);
    show();
    raise();
    activateWindow();
    // Runs after the reset and after showing, so the logic starts from the reset settings.
    m_search.open();
}

void Form3::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The logic closes before closed() goes out to its receivers.
    m_search.close();
    Q_EMIT closed();
}

} // namespace quorlen
