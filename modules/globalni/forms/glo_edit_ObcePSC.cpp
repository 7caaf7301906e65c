#include "glo_edit_ObcePSC.h"

#include "ui_glo_edit_ObcePSC.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/ac_DBComponents.h"
#include "appframe/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

namespace {

const QString ReadPostCode = QStringLiteral("select * from P_GLO_OBCE_PSC_READ(:ID)");
const QString PostCodeValues = QStringLiteral("(:ID, :ID_OBCE, :PSC, :POPIS)");

} // namespace

TGloEditObcePSC::TGloEditObcePSC(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditObcePSC>())
{
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral(" PSČ"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OBCE");
    qMain()->SetSQL(ReadPostCode);
    TacUpdateSQL& update = *usMain();
    update.InsertSQL = QStringLiteral("execute procedure P_GLO_OBCE_PSC_INSERT") + PostCodeValues;
    update.ModifySQL = QStringLiteral("execute procedure P_GLO_OBCE_PSC_UPDATE") + PostCodeValues;
    update.DeleteSQL = QStringLiteral("execute procedure P_GLO_OBCE_PSC_DELETE(:ID)");
    update.RefreshSQL = ReadPostCode;
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_OBCE_PSC");
    properties.TableName = QStringLiteral("GLO_OBCE_PSC");
    properties.IdentificationField = QStringLiteral("PSC");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->edPSC);
    qMain()->AfterOpen = [](kis::data::DataSet& dataSet) {
        if (kis::data::Field* code = dataSet.FindField(QStringLiteral("PSC"))) {
            code->SetRequired(true);
            code->SetDisplayLabel(QStringLiteral("PSČ"));
        }
    };
}

TGloEditObcePSC::~TGloEditObcePSC() = default;
