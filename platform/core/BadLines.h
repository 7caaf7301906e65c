#pragma once

#include <QString>
#include <QStringList>

namespace kis {

// A value as a message about a bad line shows it: its first 40 characters, and "…" when it goes
// on, since a field of a damaged file may run for megabytes.
QString ShownText(QStringView value);

// The lines of a file that could not be read: every one is counted, only the first few are kept
// for the message, so that a file of nothing but bad lines costs no more than a good one.
class BadLines
{
public:
    static constexpr int Kept = 5;

    // `line` counts from 1.
    void Add(qint64 line, const QString& reason);
    qint64 Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // "řádek 3: …" of the first few.
    const QStringList& First() const { return m_first; }
    // The first few, one a line, and how many more there are.
    QString Text(QStringView separator = u"\n") const;

private:
    qint64 m_count = 0;
    QStringList m_first;
};

} // namespace kis
