/*
 * Extends the customer editor with a password box that is tied to no database column. Typing in it
 * puts the record into edit state, and saving turns the text into a hash in HESLO before the base
 * form posts the record. An empty box leaves the stored password as it is.
 */
#include "obv_edit_Uzivatele.h"

#include "obv_RegisterDescriptions.h"
#include "tradelinks/obv_u_password.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TObvEditUzivatele::TObvEditUzivatele(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdEditForm(ObvRegisters::Uzivatele(), owner, parameters, internalParameters),
      m_password(new QLineEdit(Page(QStringLiteral("&Uživatel"))))
{
    m_password->setObjectName(QStringLiteral("edHeslo"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(128);
    m_password->setPlaceholderText(QStringLiteral("beze změny"));
    auto* layout = static_cast<QGridLayout*>(Page(QStringLiteral("&Uživatel"))->layout());
    auto* label = new QLabel(QStringLiteral("&Heslo:"), m_password->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(m_password);
    // Below the user name, in the free row the grid left at the end of the second column.
    const int row = layout->rowCount() - 1;
    layout->addWidget(label, row, 2);
    layout->addWidget(m_password, row, 3);
    setTabOrder(Control(QStringLiteral("JMENO_UZIVATELE")), m_password);
    // The distributor's code comes with the account from the shop: the editor only shows it. The
    // fields are made anew each time the record is read.
    qMain()->AfterOpen = [before = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        // The handler set earlier was copied into the capture before being replaced, so it still
        // runs first.
        if (before)
            before(dataSet);
        if (kis::data::Field* code = dataSet.FindField(QStringLiteral("KOD_DISTRIBUTORA")))
            code->SetReadOnly(true);
    };
    if (auto* commission = qobject_cast<QDoubleSpinBox*>(Control(QStringLiteral("PROVIZE"))))
        commission->setSuffix(QStringLiteral(" %"));
    // Without this, typing only a new password would leave the record in browse state. textEdited
    // reports the user's typing but not clear(), so emptying the box after a save doesn't start
    // another edit.
    connect(m_password, &QLineEdit::textEdited, this, [this] {
        if (qMain()->Active() && qMain()->State() == kis::data::DataSetState::Browse)
            qMain()->Edit();
    });
}

bool TObvEditUzivatele::MainDataPost()
{
    // Hashing comes before the base post, so a failed hash stops the save with nothing written.
    if (!m_password->text().isEmpty()) {
        const QString hash = ObvPasswordHash(m_password->text());
        if (hash.isEmpty()) {
            acErrorMessage(QStringLiteral("Heslo se nepodařilo zabezpečit, uživatel nebyl uložen."));
            return false;
        }
        qMain()->FieldByName(QStringLiteral("HESLO")).SetValue(hash);
    }
    if (!TAgdEditForm::MainDataPost())
        return false;
    // Reached only after a successful post; when the post fails, the typed password stays for the
    // next try.
    m_password->clear();
    return true;
}
