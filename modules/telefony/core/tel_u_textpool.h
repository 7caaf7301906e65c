#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace telefony {

// Shares the texts that repeat from call to call (targets, lines, branches): a statement
// of 200 000 calls names a few hundred distinct zones, and each call keeps a reference to one
// text instead of a copy of its own. The pool stops taking new texts at a bound, so a file of
// distinct values costs a lookup per value and nothing more.
class TTelTextPool
{
public:
    // A text equal to `text`; the empty text is the null string.
    QString Intern(QStringView text);

private:
    void Grow();

    std::vector<QString> m_slots; // open addressing; a null string is a free slot
    qsizetype m_count = 0;
};

} // namespace telefony
