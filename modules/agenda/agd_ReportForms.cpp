/*
 * Turns the few values in which report forms differ into a full register description. AgdRegister
 * supplies the common base, which is then adjusted for numbered documents and given its fields,
 * columns and sorting. One detail page lists the entries belonging to the form.
 */
#include "agd_ReportForms.h"

#include "agd_Fields.h"

using namespace AgdFields;

TAgdRegister AgdReportFormRegister(const TAgdReportForm& form)
{
    // The table's name is the root of the others: prefix "VVO" gives VVO_FORMULARE, the generator
    // G_VVO_FORMULARE and the procedures P_VVO_FORMULARE_R, _I, _U and _D.
    const QString table = form.Prefix + QStringLiteral("_FORMULARE");
    TAgdRegister forms =
        AgdRegister(form.ListCaption, table, QStringLiteral("G_") + table, QStringLiteral("P_") + table,
                    {QStringLiteral("_R"), QStringLiteral("_I"), QStringLiteral("_U"), QStringLiteral("_D")},
                    form.EditClass, form.SubjectName, form.Tag);
    forms.EditCaption = form.EditCaption;
    forms.IdentificationPair = {form.SubjectName, QStringLiteral("PLNE_CISLO_DOKLADU")};
    // This read procedure takes three parameters after the key, so the one-parameter read set by
    // AgdRegister is replaced and the other three are passed as NULL.
    forms.ReadSql = QStringLiteral("SELECT * FROM P_%1_R(:ID, NULL, NULL, NULL)").arg(table);
    forms.Documents = true;
    TAgdField date = Date("DATUM", "&Datum:", true);
    date.NewPreset = TAgdField::Today;
    const QByteArray range = QByteArray(form.RangeWord);
    // The order is that of the insert and update procedures' parameters, because WriteStatement
    // lists the fields as they stand here. Hidden fields are part of that list too, so adding,
    // removing or moving one changes both calls.
    forms.Fields = {date,
                    Hidden("ID_OBDOBI"),
                    State("Stav zá&znamu:"),
                    Hidden("DATUM_PORIZENO"),
                    Hidden("DATUM_ZARAZENO"),
                    Hidden("DATUM_KONTROLOVANO"),
                    Hidden("DATUM_AKTIVOVANO_B"),
                    Hidden("DATUM_AKTIVOVANO_U"),
                    Hidden("DATUM_AKTIVOVANO"),
                    Hidden("DATUM_UZAVRENO"),
                    Hidden("SCHVALENO", 0),
                    Hidden("ID_KNIHY"),
                    Number("CISLO_DOKLADU", "Číslo do&kladu:", TAgdField::Integer, 99999999),
                    Text("POZNAMKA", "&Poznámka:", 500),
                    form.Subject,
                    Date("DATUM_OD", (range + " &od:").constData()),
                    Date("DATUM_DO", (range + " d&o:").constData())};
    // The date of a new form is preset to today, so the editor starts in the subject, which still
    // has to be chosen.
    forms.StartField = form.Subject.Name;
    TAgdColumn dateColumn = Column("DATUM", "Datum", 90);
    dateColumn.Format = QStringLiteral("dd.mm.yyyy");
    forms.Columns = {dateColumn,
                     {form.SubjectName, QString::fromUtf8(form.SubjectColumn), 160, true, false, QString()},
                     Column("DATUM_OD", (range + " od").constData(), 90),
                     Column("DATUM_DO", (range + " do").constData(), 90),
                     Column("CISLO_DOKLADU", "Číslo", 70, false),
                     Column("PLNE_CISLO_DOKLADU", "Číslo dokladu", 120),
                     Column("POZNAMKA", "Poznámka", 220)};
    // Forms of the same day are ordered by the subject's name.
    forms.Sorting = {QStringLiteral("DATUM"), form.SubjectName};
    // The condition is appended to EntriesRead as text, so that statement must end where a WHERE
    // can follow. The passed fields hand the form's subject and date range to the entry's editor.
    forms.Details = {
        {GloSeparatelyEditedDetail(QStringLiteral("Detail"), form.EntriesCaption,
                                   form.EntriesRead + QStringLiteral(" WHERE ID_FORMULARE=:ID"),
                                   form.EntriesDelete, form.EntriesTable, QStringLiteral("ID_FORMULARE"),
                                   form.EntriesEditor, form.EntriesColumns),
         {form.Subject.Name, QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")}}};
    forms.EditorSize = {900, 560};
    return forms;
}
