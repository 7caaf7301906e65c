/*
 * Lists the public holidays of the year chosen in a spin box on the tool bar. FilterDataset passes
 * that year to the read procedure, and a changed year opens the data again. The weekday is not
 * taken from the data: a delegate on the DEN column asks GetDen, which works it out from the date
 * in the same row.
 */
#include "glo_grid_StatniSvatky.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/Params.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace {

// Draws the computed column of the weekday.
class TWeekdayDelegate : public QStyledItemDelegate
{
public:
    // The grid view is the parent and so deletes the delegate; setting a delegate for a column
    // does not hand over its ownership.
    explicit TWeekdayDelegate(TGloGridStatniSvatky& form) : QStyledItemDelegate(form.GridTV()), m_form(form)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the text from the model, so the weekday has to replace it
        // afterwards.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_form.GetDen(index);
    }

private:
    TGloGridStatniSvatky& m_form;
};

} // namespace

TGloGridStatniSvatky::TGloGridStatniSvatky(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9360);
    setWindowTitle(QStringLiteral("Státní svátky"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.STATNI_SVATKY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_STATNI_SVATKY_R"));
    kis::ui::GridColumn datum(QStringLiteral("DATUM_SVATKU"), QStringLiteral("Datum"), 90);
    datum.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    Grid()->SetColumns({datum,
                        {QStringLiteral("DEN"), QStringLiteral("Den"), 90},
                        {QStringLiteral("POPIS"), QStringLiteral("Popis"), 300}});
    // Needs the columns set just above, since the delegate is attached by the position of DEN
    // among them.
    GridTV()->setItemDelegateForColumn(Grid()->ColumnOfField(QStringLiteral("DEN")),
                                       new TWeekdayDelegate(*this));
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("GLO_STATNI_SVATKY");
    properties.DeleteProcedure = QStringLiteral("P_GLO_STATNI_SVATKY_D");
    properties.AllowNotations = false;
    properties.Sorting().Add().FieldName = QStringLiteral("DATUM_SVATKU");
}

QString TGloGridStatniSvatky::GetDen(const QModelIndex& index) const
{
    // Any cell of the row will do, as the date is fetched from its sibling. The edit role is asked
    // for the date itself, not for its formatted text.
    const QDate date = index.siblingAtColumn(Grid()->ColumnOfField(QStringLiteral("DATUM_SVATKU")))
                           .data(Qt::EditRole)
                           .toDate();
    // Qt numbers days from 1 for Monday to 7 for Sunday in both calls, so 1 gives pondělí. A row
    // without a valid date gets an empty text.
    return date.isValid() ? QLocale(QLocale::Czech).dayName(date.dayOfWeek()) : QString();
}

void TGloGridStatniSvatky::BuildToolbars()
{
    TrpsGridForm::BuildToolbars();
    const QString caption =
        GetMessage(QStringLiteral("messages.modules.globalni.menus.captions.seb_Rok")).remove(u'&');
    QToolBar* bar = CreateToolBar(caption, dsTop, 1, -1, false, true);
    if (!bar)
        return;
    m_year = new QSpinBox(bar);
    m_year->setObjectName(QStringLiteral("dxBarRok"));
    m_year->setProperty("category", QStringLiteral("view"));
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut the
    // current year down to 99.
    m_year->setRange(1890, 2999);
    m_year->setValue(QDate::currentDate().year());
    m_year->setMinimumWidth(55);
    bar->addWidget(new QLabel(QStringLiteral("Rok "), bar));
    bar->addWidget(m_year);
    // Connected after the first value is set, and silent while the form is initializing, so only a
    // later change opens the data again.
    connect(m_year, &QSpinBox::valueChanged, this, [this] {
        if (!Initializing())
            OpenData();
    });
}

void TGloGridStatniSvatky::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    // With month and day cleared only the year limits the list. DEN is here a parameter of the
    // procedure, not the weekday column.
    for (const char* part : {"MESIC", "DEN"})
        if (kis::data::Param* whole = FindCurrentDatasetParam(QLatin1String(part)))
            whole->Clear();
    // Before the tool bar exists, or if it could not be made, the current year is used, which is
    // also the first value of the spin box.
    if (kis::data::Param* year = FindCurrentDatasetParam(QStringLiteral("ROK")))
        year->SetValue(kis::Variant(m_year ? m_year->value() : QDate::currentDate().year()));
}
