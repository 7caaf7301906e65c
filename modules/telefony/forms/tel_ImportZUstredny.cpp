/*
 * Lets the user choose a PBX and imports its calls through TelImportPbx. The list attached in the
 * constructor is opened once the form is initialised, and CanImport asks only for a chosen entry.
 * ImportHovoru looks that entry up in the list again to decide between the PBX's database and a
 * file, then shows the report and closes.
 */
#include "tel_ImportZUstredny.h"

#include "ui_tel_ImportZUstredny.h"

#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_Query.h"

#include <QAbstractItemModel>
#include <QAction>

namespace {

// A PBX of this communication type keeps its calls in a database of its own.
constexpr int CommunicationDatabase = 2;

} // namespace

TTelImportZUstredny::TTelImportZUstredny(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TTelImportDialog(owner, parameters, internalParameters, 163),
      m_ui(std::make_unique<Ui::TTelImportZUstredny>())
{
    setWindowTitle(QStringLiteral(" Načtení hovorů z ústředny"));
    SetHelpContext(9240);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.IMPORT_Z_USTREDNY");
    m_ui->setupUi(pnlClient());
    AttachList(*m_ui->lcbxUstredny, QStringLiteral("select * from P_TEL_USTREDNY_READ(null)"),
               QStringLiteral("NAZEV"));
    resize(400, 130);
    OnAfterInit = [this](QObject*) { OpenLists(); };
}

TTelImportZUstredny::~TTelImportZUstredny() = default;

bool TTelImportZUstredny::CanImport() const
{
    return ChosenId(*m_ui->lcbxUstredny) >= 0;
}

void TTelImportZUstredny::ImportHovoru()
{
    const int pbx = ChosenId(*m_ui->lcbxUstredny);
    bool fromDatabase = false;
    // Locate makes the chosen PBX the current row, so that the field read next belongs to it. A
    // closed list, a row not found, or a communication type that is absent or null all leave the
    // file as the source.
    if (List().Active() && List().Locate(QStringLiteral("ID"), pbx)) {
        const kis::data::Field* type = List().FindField(QStringLiteral("TYP_KOMUNIKACE"));
        fromDatabase = type && !type->IsNull() && type->AsInteger() == CommunicationDatabase;
    }
    const QString report = TelImportPbx(*this, pbx, fromDatabase, actImportHovoru()->iconText(), ChooseFile);
    TelShowImportInformation(*this, report);
    Close();
}
