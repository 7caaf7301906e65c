/*
 * Edits one TEL_UZEMNI_PREDVOLBY record, with its country picked from GLO_ZEME. The constructor
 * does the whole setup: the generated form goes into the main tab first, then the SQL statements,
 * the edit properties, the required fields and the two country lookups are set. Both lookups share
 * the one list held in m_countries, which is opened only when OnAfterInit fires.
 */
#include "tel_edit_UzemniPredvolby.h"

#include "ui_tel_edit_UzemniPredvolby.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include <QAbstractItemModel>
#include <QRegularExpressionValidator>

TTelEditUzemniPredvolby::TTelEditUzemniPredvolby(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTelEditUzemniPredvolby>()),
      m_countries(new TGloLookupList(
          *this, QStringLiteral("select ID, ID_REFERENCE, ZEME, PREDVOLBA, ZKRATKA, VLASTNI from GLO_ZEME")))
{
    setWindowTitle(QStringLiteral(" Územní předvolby"));
    SetHelpContext(9100);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.UZEMNI_PREDVOLBY");
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    // The validator accepts an empty text and up to ten digits: "420" passes, while "+420" and an
    // eleventh digit are refused. It comes after setupUi, which creates the control.
    m_ui->mePredvolba->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_ui->mePredvolba));
    // The editor adds the condition on the records it opens.
    const QString select =
        QStringLiteral("select ID, ID_REFERENCE, ID_ZEME, PREDVOLBA, OBLAST, DELKA_KODU_OBLASTI "
                       "from TEL_UZEMNI_PREDVOLBY");
    qMain()->SetSQL(select);
    TacUpdateSQL& statements = *usMain();
    // The insert passes ID itself, so the record needs its ID before this runs. ID_REFERENCE is
    // read by the select but written by neither the insert nor the update.
    statements.InsertSQL = QStringLiteral("insert into TEL_UZEMNI_PREDVOLBY (ID, ID_ZEME, PREDVOLBA, OBLAST, "
                                          "DELKA_KODU_OBLASTI) values (:ID, :ID_ZEME, :PREDVOLBA, :OBLAST, "
                                          ":DELKA_KODU_OBLASTI)");
    statements.ModifySQL =
        QStringLiteral("update TEL_UZEMNI_PREDVOLBY set ID_ZEME = :ID_ZEME, PREDVOLBA = "
                       ":PREDVOLBA, OBLAST = :OBLAST, DELKA_KODU_OBLASTI = :DELKA_KODU_OBLASTI "
                       "where ID = :ID");
    statements.DeleteSQL = QStringLiteral("delete from TEL_UZEMNI_PREDVOLBY where ID = :ID");
    // Built from the same select as the opening query, so a refreshed record has the same columns;
    // a field added to one is added to both.
    statements.RefreshSQL = select + QStringLiteral(" where ID = :ID");
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_UZEMNI_PREDVOLBY");
    properties.GeneratorName = QStringLiteral("G_TEL_UZEMNI_PREDVOLBY");
    properties.IdentificationField = QStringLiteral("OBLAST");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.SetStartControl(m_ui->lcZeme);
    // DELKA_KODU_OBLASTI is not listed here, so this check does not ask for it.
    GloSetRequiredFields(*this, {{QStringLiteral("ID_ZEME"), QStringLiteral("Země")},
                                 {QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba")},
                                 {QStringLiteral("OBLAST"), QStringLiteral("Oblast")}});
    for (auto [lookup, field] : {std::pair{m_ui->lcZeme, QStringLiteral("ZEME")},
                                 std::pair{m_ui->lcPredvolbaZeme, QStringLiteral("PREDVOLBA")}}) {
        // One model and one key for both lookups: they differ only in the field shown, the
        // country's name or its dialling code.
        lookup->SetListSource(m_countries->Model());
        lookup->SetKeyFieldNames(QStringLiteral("ID"));
        lookup->SetListFieldName(field);
    }
    // The name first: typed letters find the country by its name.
    m_ui->lcZeme->SetListColumns({{QStringLiteral("ZEME"), QStringLiteral("Země"), 0, 180, true},
                                  {QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba"), 0, 60}});
    resize(580, 270);
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_countries}); };
}

// Defaulted here and not in the header, because unique_ptr needs the complete Ui class to delete
// it and the header only declares that class.
TTelEditUzemniPredvolby::~TTelEditUzemniPredvolby() = default;
