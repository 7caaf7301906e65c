/*
 * Defines seven register lists that share the behaviour of TVprGridRegister and differ mainly in
 * the VprRegisters description each constructor hands to it. Two go further: the non-working flags
 * get texts for their type column, and the favourite activities are narrowed to the logged-in
 * worker whenever the data set is filtered.
 */
#include "vpr_grid_Ciselniky.h"

#include "../vpr_u_utils.h"

#include "data/Params.h"
#include "ui/Grid.h"

#include <QStandardItemModel>

// The base constructor has to create the columns from the description first, since the body looks
// up TYP among them.
TVprGridMimopracovniPriznaky::TVprGridMimopracovniPriznaky(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::MimopracovniPriznaky())
{
    // This is a copy of the column, so setting the lookup on it changes nothing in the grid until
    // UpdateColumn writes it back to the same index.
    kis::ui::GridColumn type = Grid()->Column(Grid()->ColumnOfField(QStringLiteral("TYP")));
    type.Lookup.Model = TextsModel(VprFlagTypeTexts());
    Grid()->UpdateColumn(Grid()->ColumnOfField(QStringLiteral("TYP")), type);
}

TVprGridDatoveZdroje::TVprGridDatoveZdroje(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::DatoveZdroje())
{}

TVprGridSazbyPracovniku::TVprGridSazbyPracovniku(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::SazbyPracovniku())
{}

TVprGridPrislusnostPracovniku::TVprGridPrislusnostPracovniku(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::PrislusnostPracovniku())
{}

TVprGridPracovniDoba::TVprGridPracovniDoba(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::PracovniDoba())
{}

TVprGridPracovniDobaPracovniku::TVprGridPracovniDobaPracovniku(QObject* owner, const TVarList* parameters,
                                                               const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::PracovniDobaPracovniku())
{}

TVprGridCinnostiOblibene::TVprGridCinnostiOblibene(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprGridRegister(owner, parameters, internalParameters, VprRegisters::CinnostiOblibene())
{}

// The base fills the parameters first and the two set here then replace its values; in the
// opposite order the base could undo them. Each parameter is looked up by name and skipped when
// the current data set lacks it.
void TVprGridCinnostiOblibene::FilterDataset()
{
    TVprGridRegister::FilterDataset();
    // The user's own favourites only.
    if (kis::data::Param* worker = FindCurrentDatasetParam(QStringLiteral("AID_PRACOVNIKA")))
        worker->SetValue(VprUserPersonID());
    // Every favourite, whether it goes into each day or not.
    if (kis::data::Param* everyDay = FindCurrentDatasetParam(QStringLiteral("AKAZDY_DEN")))
        everyDay->Clear();
}
