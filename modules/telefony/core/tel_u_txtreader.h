#pragma once

#include "tel_u_reader.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace telefony {

// Reads a text file line by line: fields between separators (double quotes protect a
// separator), or fixed-width columns when the description names no separator.
class TTelTXTReader : public TTelReader
{
public:
    // Loads the file and drops the lines the "skipLine" options name; throws when the file
    // cannot be read or a "skipLine" number is not an integer.
    TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                  const TTelFormatSettings& settings);

    std::unique_ptr<TCall> GetCall() override;

    qsizetype LineIndex() const { return m_lineIndex; }
    // The lines left after "skipLine", as read from the file.
    const std::vector<QStringView>& Lines() const { return m_lines; }
    const QStringList& Separators() const { return m_separators; }

private:
    // The column that a separated field applies, or the error its scan runs into.
    struct FieldPlan
    {
        const TTelColumn* Column = nullptr;
        std::optional<QString> Error;
    };
    // A fixed-width column's first and last character (from 1); nullopt when they are no integers.
    using ColumnSpan = std::optional<std::pair<int, int>>;

    void SkipLines();
    void ReadSeparated(TCall& call, QStringView line);
    void ReadFixedWidth(TCall& call, QStringView line, const TTelColumn& column, const ColumnSpan& span);
    const FieldPlan& PlanFor(int field);

    QString m_text;
    std::vector<QStringView> m_lines;
    qsizetype m_lineIndex = 0;
    QStringList m_separators;
    QString m_separatorChars;
    std::vector<FieldPlan> m_fieldPlans;
    std::vector<ColumnSpan> m_columnSpans;
    QString m_cleanLine;
};

} // namespace telefony
