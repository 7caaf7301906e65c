/*
 * Turns the general list of persons into a user's own contact book. The constructor swaps the read
 * procedure, rebuilds the columns and adds reports. The TTelBookOwner in m_owner says whose book
 * it is: it supplies the combo, the parameters for opening and inserting records, and the user
 * name that FilterDataset puts into the query.
 */
#include "tel_grid_MojeOsoby.h"

#include "tel_u_bookowner.h"

#include "globalni/forms/glo_u_registerlist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_VarList.h"

#include "data/Params.h"
#include "ui/Grid.h"

#include <QAction>

TTelGridMojeOsoby::TTelGridMojeOsoby(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TGloGridCustomOsoby(owner, parameters, internalParameters), m_owner(new TTelBookOwner(*this))
{
    SetHelpContext(8570);
    setWindowTitle(QStringLiteral(" Moje kontakty"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.MOJE_KONTAKTY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_TEL_MOJE_OSOBY_R"));
    kis::ui::Grid* grid = Grid();
    std::vector<kis::ui::GridColumn> columns;
    // The columns are copied into a new vector and set at once, so skipping and inserting does not
    // shift the indexes being read.
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        kis::ui::GridColumn column = grid->Column(i);
        // Own contacts are neither approved nor employees; the procedure gives no current numbers.
        if (column.FieldName == QLatin1String("SCHVALENO") || column.FieldName == QLatin1String("KMENOVY") ||
            column.FieldName == QLatin1String("AKTUALNI_TELEFONY"))
            continue;
        columns.push_back(column);
        // VEREJNY goes right behind AKTIVNI: SCHVALENO, AKTIVNI, X becomes AKTIVNI, VEREJNY, X.
        // Without an AKTIVNI column in the base list it is not added at all.
        if (column.FieldName == QLatin1String("AKTIVNI")) {
            kis::ui::GridColumn shared(QStringLiteral("VEREJNY"), QStringLiteral("Veřejný"), 70);
            shared.CheckBox = true;
            columns.push_back(shared);
        }
    }
    grid->SetColumns(std::move(columns));
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TTelEditMojeOsoby");
    properties.AllowPrint = true;
    // Opening and inserting both pass the owner, so that a new contact is opened for the same book
    // as an existing one.
    properties.OnGetOpenParameters = [this](TVarList& list) { m_owner->PassOwner(list); };
    properties.OnGetInsertParameters = [this](TVarList& list) { m_owner->PassOwner(list); };
    Register().AddReports({
        {"actKartaMojeKontakty", QStringLiteral("Karta \"Moje kontakty\""),
         QStringLiteral("GLOBALNI.KARTAMOJEKONTAKTY"), QStringLiteral("Osoby")},
        {"actSeznamKontaktuJednoradkovy", QStringLiteral("Seznam kontaktů"),
         QStringLiteral("GLOBALNI.SEZNAMKONTAKTUJEDNORADKOVY"), QStringLiteral("Firmy")},
        {"actSeznamKontaktuViceradkovy", QStringLiteral("Seznam kontaktů podrobný"),
         QStringLiteral("GLOBALNI.SEZNAMKONTAKTUVICERADKOVY"), QStringLiteral("Firmy")},
    });
}

void TTelGridMojeOsoby::SetRights()
{
    TGloGridCustomOsoby::SetRights();
    // Approval is the company register's business, not that of a private book, whoever may approve
    // there: hidden after the rights have shown it.
    for (QAction* action : {actSchvalit(), actZrusitSchvaleni()})
        if (action)
            action->setVisible(false);
}

void TTelGridMojeOsoby::BuildToolbars()
{
    TGloGridCustomOsoby::BuildToolbars();
    m_owner->BuildCombo();
}

void TTelGridMojeOsoby::FilterDataset()
{
    // The base filters first, and outside the try block, so its exceptions go on to the caller.
    // The parameters below concern the list procedure only; with another data set current they are
    // left alone.
    TGloGridCustomOsoby::FilterDataset();
    if (GetCurrentDataSet() != spSeznam())
        return;
    try {
        if (kis::data::Param* own = FindCurrentDatasetParam(QStringLiteral("AVLASTNI")))
            own->SetValue(1);
        kis::data::Param* user = FindCurrentDatasetParam(QStringLiteral("AUSER_NAME"));
        // IsAssigned separates the first run from later ones: with no name the first run sets
        // NULL, while a run after "NOVAK" was set leaves "NOVAK" in place.
        if (!user)
            return;
        // Nothing found: the parameter keeps its value, NULL at first (the connected user's book).
        if (const kis::Variant name = m_owner->UserName(); !name.IsEmptyOrNull())
            user->SetValue(name);
        else if (!user->IsAssigned())
            user->SetValue(kis::Variant::Null());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}
