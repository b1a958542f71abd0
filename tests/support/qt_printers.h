#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Qt values as readable text in test failure messages (found by GoogleTest through argument-dependent lookup).

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isNull() ? std::string("NULL") : value.toString().toStdString()) << " ("
        << (value.metaType().name() ? value.metaType().name() : "invalid") << ')';
}
