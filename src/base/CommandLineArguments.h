#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One option of a command line, as its usage and its messages name it.
struct CommandLineOption
{
    // The name without its "--".
    QString name;
    // What the option's value must be, in the words of the messages ("文件夹", "1到999的整数",
    // "gbk|utf8"); empty for an option that takes no value.
    QString allowed;
    // Whether a value is one the option takes; none takes any value.
    std::function<bool(const QString &)> accepts;
    // Other spellings, written out in full ("-h").
    QStringList aliases;
};

// The arguments of a command line read against its options: "--name value", "--name=value" and
// value-less "--name", in any order among the plain arguments; after "--" every argument is a
// plain one. A value never begins with "--", so that an option whose value was left out is
// reported as such instead of taking the next option as its value. The messages are the command
// lines' own, in Chinese, and each names the option and what it takes.
class CommandLineArguments final
{
public:
    explicit CommandLineArguments(QList<CommandLineOption> options);

    // Reads `arguments` (the program's name and any command left off). False, with `error` set,
    // at the first option that is unknown, lacks its value, has a value it does not take or has
    // one although it takes none.
    bool parse(const QStringList &arguments);
    const QString &error() const { return m_error; }

    bool isSet(const QString &name) const;
    // The value given last; empty when the option was not given.
    QString value(const QString &name) const;
    // The arguments that are not options, in order.
    const QStringList &plainArguments() const { return m_plain; }

    static QString unknownOption(const QString &spelled);
    static QString unknownCommand(const QString &command);
    static QString extraArguments(const QStringList &arguments);
    // `what` is the argument as the usage names it ("文件夹").
    static QString missingArgument(const QString &what);
    // `option` as the usage shows it, with its value ("--lesson 课文名称").
    static QString missingOption(const QString &option);

private:
    const CommandLineOption *find(const QString &spelled) const;
    bool fail(const QString &message);

    QList<CommandLineOption> m_options;
    QList<std::pair<QString, QString>> m_given; // name and value, in the order given
    QStringList m_plain;
    QString m_error;
};
