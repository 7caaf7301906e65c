/*
 * Collects the operator, number, date and description of a statement and passes them to
 * TelImportStatement. Once the form is initialised, FormAfterInit opens the lists and offers a
 * number and today's date; changes of number or date then call UpdateImportAction, while CanImport
 * states what must be filled in. The window closes only after an import that returned a report.
 */
#include "tel_ImportHovoru.h"

#include "ui_tel_ImportHovoru.h"

#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_DBUtils.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QRegularExpressionValidator>

namespace {

constexpr int DescriptionLength = 100;

} // namespace

TTelImportHovoru::TTelImportHovoru(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TTelImportDialog(owner, parameters, internalParameters, 162),
      m_ui(std::make_unique<Ui::TTelImportHovoru>())
{
    setWindowTitle(QStringLiteral(" Načtení hovorů od operátora"));
    SetHelpContext(9010);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.IMPORT_OD_OPERATORA");
    m_ui->setupUi(pnlClient());
    // At most eight digits can be typed, so the largest number, 99999999, fits the int that
    // ImportHovoru converts it to.
    m_ui->meCislo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,8}")), m_ui->meCislo));
    AttachList(*m_ui->lcbxOperator, QStringLiteral("select * from P_TEL_OPERATORI_READ(null)"),
               QStringLiteral("OPERATOR_NAME"));
    connect(m_ui->meCislo, &QLineEdit::textChanged, this, [this] { UpdateImportAction(); });
    connect(m_ui->deDatum, &kis::ui::DateEdit::dateChanged, this, [this] { UpdateImportAction(); });
    connect(m_ui->memPopis, &QPlainTextEdit::textChanged, this, [this] {
        // The description holds at most its column's length.
        if (m_ui->memPopis->toPlainText().size() > DescriptionLength) {
            QTextCursor cursor = m_ui->memPopis->textCursor();
            // Setting the text raises textChanged again, but the nested call finds no more than
            // 100 characters and stops there. Pasting 130 characters keeps the first 100, and the
            // cursor goes to the end because setPlainText moves it to the start.
            m_ui->memPopis->setPlainText(m_ui->memPopis->toPlainText().left(DescriptionLength));
            cursor.movePosition(QTextCursor::End);
            m_ui->memPopis->setTextCursor(cursor);
        }
    });
    resize(440, 260);
    OnAfterInit = [this](QObject*) { FormAfterInit(); };
}

// Defined here, where the generated header makes the Ui type complete, as the unique_ptr needs it
// to delete the object.
TTelImportHovoru::~TTelImportHovoru() = default;

void TTelImportHovoru::FormAfterInit()
{
    if (!OpenLists())
        return;
    try {
        // With 41 as the highest stored number, 42 is offered. If the query throws, the field is
        // left as it was and the date is still preset, so the user can type a number.
        m_ui->meCislo->setText(QString::number(
            FindMaxInt(QStringLiteral("CISLO"), QStringLiteral("TEL_DATOVE_VYUCTOVANI"), &Transaction()) +
            1));
    } catch (const std::exception& error) {
        acExceptionDlg(&error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this, true,
                       true);
    }
    m_ui->deDatum->setDate(QDate::currentDate());
    UpdateImportAction();
}

bool TTelImportHovoru::CanImport() const
{
    return ChosenId(*m_ui->lcbxOperator) >= 0 && !m_ui->meCislo->text().isEmpty() && !m_ui->deDatum->isNull();
}

void TTelImportHovoru::ImportHovoru()
{
    m_ui->deDatum->Commit();
    TTelStatementToImport statement;
    statement.OperatorId = ChosenId(*m_ui->lcbxOperator);
    statement.Number = m_ui->meCislo->text().toInt();
    statement.Date = m_ui->deDatum->date().startOfDay();
    statement.Description = m_ui->memPopis->toPlainText();
    const QString report = TelImportStatement(*this, statement, actImportHovoru()->iconText(), ChooseFile);
    // An empty report leaves the window open with the entries kept.
    if (report.isEmpty())
        return;
    TelShowImportInformation(*this, report);
    Close();
}
