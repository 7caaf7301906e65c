/*
 * Offers the company's telephone numbers in an editable combo box and returns the chosen or typed
 * one through the form's parameters. The constructor prepares the query and its read-only
 * transaction without touching the database; FormAfterInit() then opens both, fills the list and
 * closes them again. From that point the dialog works on the list alone, until the confirm button
 * stores CISLO and sets the modal result.
 */
#include "tel_dlg_ZadaniTelefonnihoCisla.h"

#include "repository/controls/rps_SecurityTags.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int NumberLength = 15;

} // namespace

TTelDlgZadaniTelefonnihoCisla::TTelDlgZadaniTelefonnihoCisla(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_cislo(new QComboBox(pnlClient())),
      m_transaction(new TacTransaction(this)), m_numbers(new TacQuery(this))
{
    setWindowTitle(QStringLiteral("Zadaní telefonního čísla"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.IMPORT_OD_OPERATORA");
    m_cislo->setObjectName(QStringLiteral("lcbxCislo"));
    m_cislo->setEditable(true);
    // A typed number is taken as the answer but is not added to the list.
    m_cislo->setInsertPolicy(QComboBox::NoInsert);
    m_cislo->lineEdit()->setMaxLength(NumberLength);
    auto* label = new QLabel(QStringLiteral("&Telefonní číslo:"), pnlClient());
    label->setBuddy(m_cislo);
    auto* layout = new QFormLayout(pnlClient());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addRow(label, m_cislo);
    Button1()->setText(QStringLiteral("Potvrdit"));
    Button2()->setText(QStringLiteral("Zrušit"));
    // Whatever the base form had tied to this button is removed first, so the handler below alone
    // decides the order: the parameter is stored before the modal result is set. Spaces around the
    // number are cut off.
    disconnect(Button1(), &QPushButton::clicked, this, nullptr);
    connect(Button1(), &QPushButton::clicked, this, [this] {
        Parameters().PutValue(QStringLiteral("CISLO"), m_cislo->currentText().trimmed());
        SetModalResult(mrOk);
    });
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_numbers->SetSQL(QStringLiteral("select * from P_GLO_TELEFONY_FIREMNI_READ(:ID)"));
    resize(340, 100);
    OnAfterInit = [this](QObject*) { FormAfterInit(); };
}

void TTelDlgZadaniTelefonnihoCisla::FormAfterInit()
{
    const TacHourGlassCursor cursor;
    try {
        TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
        m_transaction->SetDefaultDatabase(base);
        m_transaction->SetDatabase(base);
        m_transaction->StartTransaction();
        m_numbers->SetDatabase(base);
        m_numbers->SetTransaction(m_transaction);
        m_numbers->Open();
        // The reference is taken once and follows the query's current record, so the loop reads a
        // new value after each Next().
        const kis::data::Field& number = m_numbers->FieldByName(QStringLiteral("PREDVOLBA_TELEFON"));
        QStringList numbers;
        for (m_numbers->First(); !m_numbers->Eof(); m_numbers->Next())
            numbers << number.AsString();
        // Sorted as text, not by value: "1000" comes before "200".
        numbers.sort();
        m_cislo->addItems(numbers);
        // Adding items to an empty combo box selects the first one. Resetting the index leaves the
        // field blank, so a number is not confirmed by accident.
        m_cislo->setCurrentIndex(-1);
        m_numbers->Close();
        m_transaction->Commit();
    } catch (const std::exception& error) {
        acExceptionDlg(&error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this, true,
                       true);
        // Without the list the dialog is not left open: after the error message it is flagged to
        // close.
        SetCloseForm(true);
    }
}
