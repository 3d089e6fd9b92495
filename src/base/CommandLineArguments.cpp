/*
 * Reads a command line in one pass against a list of known options. Each argument is matched by
 * its "--name" or an alias, and a value is taken from "=" or from the next argument. The result is
 * an ordered list of given names and values, plus the plain arguments. parse() resets all three
 * results first, so one object can read several lines; the static helpers only build messages.
 */
#include "base/CommandLineArguments.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

CommandLineArguments::CommandLineArguments(QList<CommandLineOption> options)
    : m_options(std::move(options))
{ }

bool CommandLineArguments::parse(const QStringList &arguments)
{
    m_given.clear();
    m_plain.clear();
    m_error.clear();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--"_s) {
            m_plain += arguments.mid(i + 1);
            break;
        }
        // A lone "-" is a plain argument, as it is for most programs.
        if (!argument.startsWith(u'-') || argument.size() == 1) {
            m_plain.append(argument);
            continue;
        }
        // Only a "--" spelling is split at "=": "--out=a.wav" looks up "--out" with the value
        // "a.wav", while "-h=x" is looked up whole and is unknown.
        const qsizetype equals = argument.startsWith(u"--"_s) ? argument.indexOf(u'=') : -1;
        const QString spelled = equals < 0 ? argument : argument.left(equals);
        const CommandLineOption *option = find(spelled);
        if (!option)
            return fail(unknownOption(spelled));
        const QString name = u"--"_s + option->name;
        if (option->allowed.isEmpty()) {
            if (equals >= 0)
                return fail(u"选项 %1 不带值"_s.arg(name));
            m_given.append({ option->name, QString() });
            continue;
        }
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u"--"_s)) {
            value = arguments.at(++i);
        } else {
            return fail(u"选项 %1 缺少值，应为：%2"_s.arg(name, option->allowed));
        }
        if (option->accepts && !option->accepts(value))
            return fail(u"选项 %1 的值“%2”无效，应为：%3"_s.arg(name, value, option->allowed));
        m_given.append({ option->name, value });
    }
    return true;
}

bool CommandLineArguments::isSet(const QString &name) const
{
    return std::any_of(
        m_given.begin(), m_given.end(), [&](const auto &given) { return given.first == name; });
}

QString CommandLineArguments::value(const QString &name) const
{
    // Searching from the back makes the last occurrence win: "--n 1 --n 2" gives "2".
    for (auto it = m_given.rbegin(); it != m_given.rend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return {};
}

QString CommandLineArguments::unknownOption(const QString &spelled)
{
    return u"未知的选项：%1"_s.arg(spelled);
}

QString CommandLineArguments::unknownCommand(const QString &command)
{
    return u"未知的命令：%1"_s.arg(command);
}

QString CommandLineArguments::extraArguments(const QStringList &arguments)
{
    return u"多余的参数："_s + arguments.join(u' ');
}

QString CommandLineArguments::missingArgument(const QString &what)
{
    return u"缺少参数：%1"_s.arg(what);
}

QString CommandLineArguments::missingOption(const QString &option)
{
    return u"缺少选项：%1"_s.arg(option);
}

const CommandLineOption *CommandLineArguments::find(const QString &spelled) const
{
    for (const CommandLineOption &option : m_options) {
        // The long form compares the spelling with "--" plus the name, while aliases are compared
        // as written; the first matching option in the list wins.
        if (spelled == u"--"_s + option.name || option.aliases.contains(spelled))
            return &option;
    }
    return nullptr;
}

bool CommandLineArguments::fail(const QString &message)
{
    m_error = message;
    return false;
}
