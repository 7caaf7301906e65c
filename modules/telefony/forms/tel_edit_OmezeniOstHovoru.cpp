/*
 * Sets up the editor of a call limit by placing the generated form on the main page and telling
 * the base form its procedures, table, key generator and required field; the class adds no
 * behaviour of its own.
 */
#include "tel_edit_OmezeniOstHovoru.h"

#include "ui_tel_edit_OmezeniOstHovoru.h"

#include "globalni/forms/glo_CodeList.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

TTelEditOmezeniOstHovoru::TTelEditOmezeniOstHovoru(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TTelEditOmezeniOstHovoru>())
{
    setWindowTitle(QStringLiteral(" Limity hovorů"));
    SetHelpContext(9040);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.LIMITY_HOVORU");
    // Has to come before any use of the generated controls, since setupUi creates the edPopis that
    // SetStartControl takes below.
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_READ"),
        QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_INSERT"), QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_UPDATE"),
        QStringLiteral("P_TEL_OMEZENI_OST_HOVORU_DELETE"),
        {QStringLiteral("MAX_POCET_HOVORU"), QStringLiteral("MAX_CENA"), QStringLiteral("POPIS")});
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_OMEZENI_OST_HOVORU");
    properties.GeneratorName = QStringLiteral("G_TEL_OMEZENI_OST_HOVORU_ID");
    properties.IdentificationField = QStringLiteral("POPIS");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.SetStartControl(m_ui->edPopis);
    // POPIS is also the identification field set above, so a limit cannot do without it.
    GloSetRequiredFields(*this, {{QStringLiteral("POPIS"), QStringLiteral("Popis")}});
    resize(580, 240);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TTelEditOmezeniOstHovoru::~TTelEditOmezeniOstHovoru() = default;
