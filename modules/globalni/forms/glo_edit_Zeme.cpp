#include "glo_edit_Zeme.h"

#include "ui_glo_edit_Zeme.h"

#include "glo_CodeList.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

TGloEditZeme::TGloEditZeme(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditZeme>())
{
    m_ui->setupUi(tsMain());
    GloSetUpCodeListEditor(*this, GloCodeLists::Zeme(), m_ui->edZeme);
    // A "+" and one to six digits; other keys are simply not taken, so no message is needed.
    m_ui->edPredvolba->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\+\\d{1,6}")), m_ui->edPredvolba));
}

TGloEditZeme::~TGloEditZeme() = default;
