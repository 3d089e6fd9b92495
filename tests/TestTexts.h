#pragma once

// Small text helpers shared by the tests.

#include "platform/AnsiText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The GB18030 bytes of a text, as the programs' files hold it.
inline QByteArray gb(const QString &text)
{
    return AnsiText::encode(text, AnsiText::Encoding::Gb18030);
}

// Seconds of the "[mm:ss.xx]" tag a LRC line starts with.
inline double tagSeconds(const QString &line)
{
    const QString inner = line.mid(1, line.indexOf(u']') - 1);
    return inner.section(u':', 0, 0).toDouble() * 60 + inner.section(u':', 1).toDouble();
}

// The texts of a list widget's lines, top to bottom. A template, so that the tests without
// widgets can include this header.
template <typename ListWidget> QStringList lines(const ListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
