/*
 * Narrows the persons list by a person-type combo on its own tool bar. The chosen index picks a
 * row of PersonTypes, whose two flags FilterDataset writes into the parameters of the current data
 * set; a later change of the combo refreshes the data. The same choice goes to the editor of a new
 * record through the insert parameters. m_personType stays null until BuildToolbars has made the
 * combo, so the filter and the insert parameters check it first.
 */
#include "glo_grid_Osoby.h"

#include "glo_u_registerlist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Params.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

namespace {

const QString PersonTypeParameter = QStringLiteral("PersonType");

// The flags end up in APRACOVNIK and AKMENOVY: index 0 sends 0 and 0, index 1 sends 1 and 0, index
// 2 sends 1 and 1.
struct PersonType
{
    const char* Caption;
    int Worker;
    int Employee;
};

// By the combo's item index, which is also the person type's value.
const PersonType PersonTypes[] = {{"[Vše]", 0, 0}, {"Pracovníci", 1, 0}, {"Zaměstnanci", 1, 1}};

} // namespace

TGloGridOsoby::TGloGridOsoby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TGloGridCustomOsoby(owner, parameters, internalParameters)
{
    SetRemembersInactive(true);
    SetHelpContext(8490);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OSOBY");
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TGloEditOsoby");
    properties.AllowPrint = true;
    properties.OnGetInsertParameters = [this](TVarList& list) { GridPropertiesGetInsertParameters(list); };
    Register().AddReports({
        {"actKartaOsoby", QStringLiteral("Karta osoby (detailní informace o osobě)"),
         QStringLiteral("Globalni.KartaOsoby"), QStringLiteral("Osoby")},
        {"actSeznamOsobJednoradkovy", QStringLiteral("Seznam osob"),
         QStringLiteral("Globalni.SeznamOsobJednoradkovy"), QStringLiteral("Osoby")},
        {"actSeznamOsobViceradkovy", QStringLiteral("Seznam osob podrobný"),
         QStringLiteral("Globalni.SeznamOsobViceradkovy"), QStringLiteral("Osoby")},
    });
}

void TGloGridOsoby::BuildToolbars()
{
    TGloGridCustomOsoby::BuildToolbars();
    const TacHourGlassCursor cursor;
    const QString caption =
        GetMessage(QStringLiteral("messages.modules.globalni.menus.captions.person_type")).remove(u'&');
    auto* bar =
        CreateToolBar(caption.isEmpty() ? QStringLiteral("Druh osoby") : caption, dsTop, 1, 7, false, true);
    if (!bar)
        return;
    m_personType = new QComboBox(bar);
    m_personType->setObjectName(QStringLiteral("cbPersonType"));
    m_personType->setProperty("category", GetCategory(QStringLiteral("view")));
    // Each item keeps its index as its data. The form parameter and the insert parameters work
    // with that number, the filter with the index itself, so the two must stay equal.
    for (int i = 0; i < static_cast<int>(std::size(PersonTypes)); ++i)
        m_personType->addItem(QString::fromUtf8(PersonTypes[i].Caption), i);
    m_personType->setMinimumWidth(90);
    m_personType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_personType->setCurrentIndex(0);
    bar->addWidget(new QLabel(QStringLiteral("Druh osoby "), bar));
    bar->addWidget(m_personType);
    // Done before the signal is connected, so preselecting a type does not refresh the list while
    // the tool bar is still being built.
    SelectPersonType();
    connect(m_personType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_initialised)
            RefreshData();
    });
    m_initialised = true;
}

void TGloGridOsoby::SelectPersonType()
{
    if (!Parameters().Exists(PersonTypeParameter))
        return;
    bool number = false;
    // Text that is no number, or a number without an item, leaves the first item chosen: 2 finds
    // index 2, while 7 or x gives -1.
    const int value = Parameters().GetValue(PersonTypeParameter).AsString().toInt(&number);
    const int index = number ? m_personType->findData(value) : -1;
    if (index >= 0)
        m_personType->setCurrentIndex(index);
}

void TGloGridOsoby::FilterDataset()
{
    TGloGridCustomOsoby::FilterDataset();
    if (GetCurrentDataSet() != spSeznam())
        return;
    // Set before the combo is looked at, so it applies even when the tool bar could not be made.
    if (kis::data::Param* own = FindCurrentDatasetParam(QStringLiteral("AVLASTNI")))
        own->SetValue(0);
    if (!m_personType || m_personType->currentIndex() < 0)
        return;
    kis::data::Param* worker = FindCurrentDatasetParam(QStringLiteral("APRACOVNIK"));
    kis::data::Param* employee = FindCurrentDatasetParam(QStringLiteral("AKMENOVY"));
    // Both flags are written or neither, so the procedure does not get half of a type.
    if (!worker || !employee)
        return;
    const PersonType& type = PersonTypes[m_personType->currentIndex()];
    worker->SetValue(type.Worker);
    employee->SetValue(type.Employee);
}

void TGloGridOsoby::GridPropertiesGetInsertParameters(TVarList& parameters)
{
    // The first item is passed on too, as 0.
    if (m_personType && m_personType->currentIndex() >= 0)
        parameters.PutValue(PersonTypeParameter, m_personType->currentData().toInt());
}
