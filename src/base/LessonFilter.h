#pragma once

#include <QList>
#include <QString>

// `LessonFilter`: the lessons whose sentences the sentence queries walk. Each program builds it
// from the library's lessons at start; the lesson scope window rebuilds it. Until it is built it
// restricts nothing and every sentence is searched.
struct LessonFilter
{
    // Off: every sentence is searched (the library had no lesson when the filter was built).
    bool restricted = false;
    // The searched lessons, in the order of their rows. None while restricted: no sentence is
    // searched.
    QList<qint32> lessons;
    // The filter as the programs show and compare it: empty, or " where book=1 or book=4".
    QString text;

    // A filter that searches no lesson yet; addLesson() adds the searched ones.
    static LessonFilter withoutLessons()
    {
        LessonFilter filter;
        filter.restricted = true;
        filter.text = QStringLiteral(" where ");
        return filter;
    }
    // `idText` is the id as it goes into the text form.
    void addLesson(qint32 id, const QString &idText)
    {
        if (!lessons.isEmpty())
            text += QStringLiteral(" or ");
        text += QStringLiteral("book=") + idText;
        lessons.append(id);
    }
};
