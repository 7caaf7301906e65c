#pragma once

#include "core/BadLines.h"
#include "core/BoundedFile.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// One line of a fuel-card issuer's statement: 19 semicolon-separated fields in file order. Fields
// the import does not use are still parsed and must be valid.
class TCCSRecord
{
public:
    static constexpr int FieldCount = 19;

    QString CardNumber;      // 1
    QString Field2, Field3;  // 2, 3
    QDateTime Date;          // 4: DDMMYYYYHHNN
    QString Field5;          // 5
    QString PlaceOfPurchase; // 6
    QString ProductCode;     // 7: a decimal integer
    QString ProductName;     // 8
    double Quantity = 0;     // 9
    QString Field10, Field11, Field12;
    double Field13 = 0;
    double UnitPrice = 0;  // 14
    double TotalPrice = 0; // 15
    double Vat = 0;        // 16
    double Field17 = 0;
    int Odometer = 0; // 18
    int Field19 = 0;
    // The line of the file it was read from (1 the header); 0 when not read from a file.
    int LineNumber = 0;

    // Parses one line; false when a field fails to convert (the fields before it keep their
    // values, Error() says which field and why).
    bool LoadFromString(QStringView line);
    const QString& Error() const { return m_error; }

private:
    QString m_error;
};

// The statement in memory: an owning list of its lines.
class TCCSData
{
public:
    // A statement is read whole into memory: a larger file is refused before it is read.
    static constexpr qint64 MaxFileSize = 64 * kis::MiB;

    void Clear();
    TCCSRecord& Insert();
    int Add(std::unique_ptr<TCCSRecord> record);
    // An index out of range does nothing.
    void Delete(int index);
    TCCSRecord& Items(int index) const { return *m_records.at(index); }
    int Count() const { return static_cast<int>(m_records.size()); }

    // Reads the file (UTF-8, with or without a byte-order mark, or code page 1250), skips the header
    // line and parses every further non-empty line into a new record. False when the file is missing,
    // unreadable or larger than MaxFileSize (nothing read), or when a line failed. Failed lines are
    // counted, and only the first few keep their record in the list and their reason for
    // FirstError(), which names them by their number in the file: a file of bad lines costs no more
    // than its good lines would.
    bool LoadFromCSVFile(const QString& fileName, bool append = false);
    // Why the file was not read, or its first few failed lines and how many more failed.
    QString FirstError() const;

private:
    std::vector<std::unique_ptr<TCCSRecord>> m_records;
    QString m_fileError;
    kis::BadLines m_badLines;
};

// The price difference that makes unit price x quantity, rounded to hundredths (ties to even),
// reproduce the statement's total.
double CcsRoundingDifference(double total, double unitPrice, double quantity);
// Units and unit price as an expense keeps them: to thousandths.
double CcsStoredAmount(double value);
// The system activity value a product code books to.
int CcsActivityOfProduct(int productCode);
