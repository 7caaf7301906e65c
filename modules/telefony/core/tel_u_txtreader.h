#pragma once

#include "tel_u_reader.h"

#include <QStringList>
#include <QVarLengthArray>

#include <optional>
#include <utility>
#include <vector>

namespace telefony {

// Reads a text file line by line: fields between separators (double quotes protect a
// separator), or fixed-width columns when the description names no separator.
class TTelTXTReader : public TTelReader
{
public:
    // Loads the file and drops the lines the "skipLine" options name. Throws when the file cannot
    // be read or the description does not fit a text: a "skipLine" number that is no integer, a
    // separator that is not one character, a separated column without a "columnID".
    TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                  const TTelFormatSettings& settings);

    std::unique_ptr<TCall> GetCall() override;
    TTelReadResult ReadCall() override;
    qint64 Position() const override { return m_lineIndex; }
    qint64 LastLine() const override { return m_lastLine; }

    qsizetype LineIndex() const { return m_lineIndex; }
    // The lines left after "skipLine", as read from the file.
    const std::vector<QStringView>& Lines() const { return m_lines; }
    const QStringList& Separators() const { return m_separators; }

private:
    // The column that a separated field applies.
    struct FieldColumn
    {
        int Field = 0;
        const TTelColumn* Column = nullptr;
    };
    // A fixed-width column's first and last character (from 1); nullopt when they are no integers.
    using ColumnSpan = std::optional<std::pair<int, int>>;

    void PlanSeparatedFields();
    void SkipLines();
    QStringView CleanLine(QStringView line);
    [[nodiscard]] std::optional<TTelLineError> ReadSeparated(TCall& call, QStringView line);
    [[nodiscard]] std::optional<TTelLineError> ReadFixedWidth(TCall& call, QStringView line);

    QString m_text;
    std::vector<QStringView> m_lines;
    std::vector<qint32> m_lineNumbers; // of each line left, in the file
    qsizetype m_lineIndex = 0;
    qint64 m_lastLine = -1;
    QStringList m_separators;
    QString m_separatorChars;
    std::vector<FieldColumn> m_fieldColumns; // by field, ascending
    std::vector<ColumnSpan> m_columnSpans;
    QVarLengthArray<QChar, 256> m_cleanLine;
};

} // namespace telefony
