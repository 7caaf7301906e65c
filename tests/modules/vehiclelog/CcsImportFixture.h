#pragma once

#include "AgendasSession.h"

#include "vehiclelog/vvo_u_ccs_import.h"

#include <QTemporaryDir>

namespace kis::test {

namespace ccs {

// One statement line: the fields in file order, each ended by ";".
QString Line(const QString& card, const QString& date, const QString& place, const QString& code,
             const QString& product, const QString& quantity, const QString& unitPrice, const QString& total,
             const QString& vat, const QString& odometer);

extern const QString Header;
extern const QString OurCard;
extern const QString StrangeCard;

// Diesel bought in Plzeň; washer fluid bought in Brno (a rounding difference of 0.01).
QString Diesel(const QString& card = OurCard);
QString Washer(const QString& card = OurCard);

} // namespace ccs

// What the import told and asked.
class RecordedPrompts : public TCcsImportPrompts
{
public:
    void Error(const QString& text) override { Errors << text; }
    void Information(const QString& text) override { Informations << text; }
    bool Confirm(const QString& text) override
    {
        Questions << text;
        return Answer;
    }

    QStringList Errors, Informations, Questions;
    bool Answer = false;
};

// A company database with a vehicle whose fuel card is OurCard, statements written as files.
class CcsImportTest : public AgendasTest
{
protected:
    void SetUp() override;

    QString File(const QString& name, const QStringList& lines, bool cp1250 = false);
    bool Import(const QString& path, RecordedPrompts& prompts);
    // The expenses with the system value of their activity, by date.
    std::vector<Row> Expenses();

    QTemporaryDir folder;
    int vehicle = 0;
};

} // namespace kis::test
