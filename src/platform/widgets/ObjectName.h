#pragma once

#include <QString>

// Gives a widget the name the rest of the program and the tests know it by, where it is made:
// `layout->addWidget(named(new QPushButton(text), "Command1"))`.
template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
