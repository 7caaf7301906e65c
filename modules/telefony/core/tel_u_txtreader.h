#pragma once

#include "tel_u_reader.h"

#include <QStringList>
#include <QVarLengthArray>

#include <optional>
#include <utility>
#include <vector>

namespace telefony {

// Reads a text file line by line: fields between separators (double quotes protect a
// separator), or fixed-width columns when the description names no separator. The text is held
// once; its lines are found as they are read, so that a file of empty or junk lines costs no more
// than its text.
class TTelTXTReader : public TTelReader
{
public:
    // Loads the file; the lines the "skipLine" options name are passed over as the reading comes to
    // them. Throws when the file cannot be read or the description does not fit a text: a
    // "skipLine" number that is no integer, a separator that is not one character, a separated
    // column without a "columnID".
    TTelTXTReader(const QString& fileName, const TTelFormatNode& formatNode,
                  const TTelFormatSettings& settings);

    std::unique_ptr<TCall> GetCall() override;
    TTelReadResult ReadCall() override;
    qint64 Position() const override { return m_lineIndex; }
    qint64 LastLine() const override { return m_lastLine; }

    // The lines left after "skipLine" that were read, blank ones included.
    qsizetype LineIndex() const { return m_lineIndex; }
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

    // One step of "skipLine", applied to the lines that passed the steps before it: the first
    // `Count` lines, or every line that begins with `Lead`.
    struct SkipStep
    {
        qsizetype Count = 0;
        QString Lead;
    };

    void PlanSeparatedFields();
    void PlanSkipSteps();
    // The next line of the file that no "skipLine" step drops, and its number in the file (from 0).
    bool NextLine(QStringView& line, qint32& fileLine);
    // Whether a "skipLine" step drops the line; the counting steps count it.
    bool Dropped(QStringView line);
    QStringView CleanLine(QStringView line);
    [[nodiscard]] std::optional<TTelLineError> ReadSeparated(TCall& call, QStringView line);
    [[nodiscard]] std::optional<TTelLineError> ReadFixedWidth(TCall& call, QStringView line);

    QString m_text;
    qsizetype m_textPos = 0; // where the next line of the file begins
    qint32 m_fileLine = 0;   // its number in the file
    std::vector<SkipStep> m_skipSteps;
    qsizetype m_lineIndex = 0;
    qint64 m_lastLine = -1;
    QStringList m_separators;
    QString m_separatorChars;
    std::vector<FieldColumn> m_fieldColumns; // by field, ascending
    std::vector<ColumnSpan> m_columnSpans;
    // Where the rightmost column starts: only a line's last value may end before its column does.
    int m_lastColumnStart = 0;
    QVarLengthArray<QChar, 256> m_cleanLine;
};

} // namespace telefony
