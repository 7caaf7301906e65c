/*
 * Asks where a report goes, to a printer or a file, and with which pages, copies and format. The
 * constructor fills the controls before it connects those that react to each other, so that the
 * starting values do not count as the user's choices. The format and the suffix of the file name
 * are kept in step from both sides. After the dialog is accepted, Choice reads the controls into
 * one value.
 */
#include "PrintDialog.h"

#include "ui_PrintDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>

namespace kis::report {

namespace {

// Must stand in the order of the filters in ExportFilter, and have at least as many entries: the
// constructor pairs them by position.
const ExportFormat FormatOrder[] = {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Csv,
                                    ExportFormat::Xlsx, ExportFormat::Text};

} // namespace

PrintDialog::PrintDialog(int pageCount, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PrintDialog>())
{
    m_ui->setupUi(this);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Tisk"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    // QDialog::accept is virtual, so the button runs the checks of the override below.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty()) {
        m_ui->cbPrinter->addItem(QStringLiteral("(žádná tiskárna)"));
        // With the group disabled, Choice gives an empty printer name instead of the placeholder
        // text.
        m_ui->gbPrinter->setEnabled(false);
        m_ui->gbFile->setChecked(true);
    } else {
        m_ui->cbPrinter->addItems(printers);
        m_ui->cbPrinter->setCurrentText(QPrinterInfo::defaultPrinterName());
    }
    // At least one page, even for an empty report. The maximum is set before the value, which
    // would otherwise be cut to the old maximum.
    const int pages = std::max(1, pageCount);
    for (QSpinBox* box : {m_ui->seFrom, m_ui->seTo})
        box->setMaximum(pages);
    m_ui->seTo->setValue(pages);
    // Changing either number chooses the page range. Connected only now, so that setting the last
    // page above does not choose it.
    connect(m_ui->seFrom, &QSpinBox::valueChanged, this, [this] { m_ui->rbPages->setChecked(true); });
    connect(m_ui->seTo, &QSpinBox::valueChanged, this, [this] { m_ui->rbPages->setChecked(true); });

    const QStringList filters = ExportFilter().split(QStringLiteral(";;"));
    for (int i = 0; i < filters.size(); ++i)
        m_ui->cbFormat->addItem(filters[i], static_cast<int>(FormatOrder[i]));
    m_ui->edFile->setText(QDir::home().filePath(QStringLiteral("sestava.pdf")));
    connect(m_ui->cbFormat, &QComboBox::currentIndexChanged, this, &PrintDialog::FormatChanged);
    connect(m_ui->btnBrowse, &QToolButton::clicked, this, &PrintDialog::Browse);
}

// Defined here because deleting the form needs the complete Ui::PrintDialog.
PrintDialog::~PrintDialog() = default;

PrintChoice PrintDialog::Choice() const
{
    PrintChoice choice;
    choice.ToFile = m_ui->gbFile->isChecked();
    choice.PrinterName = m_ui->gbPrinter->isEnabled() ? m_ui->cbPrinter->currentText() : QString();
    choice.Copies = m_ui->seCopies->value();
    // Unless a range is chosen, both page numbers keep the defaults of PrintChoice.
    if (m_ui->rbPages->isChecked()) {
        choice.FromPage = m_ui->seFrom->value();
        choice.ToPage = m_ui->seTo->value();
    }
    choice.Format = static_cast<ExportFormat>(m_ui->cbFormat->currentData().toInt());
    choice.FileName = m_ui->edFile->text().trimmed();
    return choice;
}

void PrintDialog::accept()
{
    // A name of blanks counts as empty, as Choice trims it too. The dialog stays open with the
    // focus on the field to correct.
    if (m_ui->gbFile->isChecked() && m_ui->edFile->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Zadejte název souboru."));
        m_ui->edFile->setFocus();
        return;
    }
    if (!m_ui->gbFile->isChecked() && m_ui->seFrom->value() > m_ui->seTo->value() &&
        m_ui->rbPages->isChecked()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("První stránka leží za poslední."));
        m_ui->seFrom->setFocus();
        return;
    }
    QDialog::accept();
}

void PrintDialog::Browse()
{
    QString selected = m_ui->cbFormat->currentText();
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Tisk do souboru"),
                                                      m_ui->edFile->text(), ExportFilter(), &selected);
    if (file.isEmpty())
        return;
    // The name goes in before the format: a changed format runs FormatChanged, which then works on
    // the new name. With the same format the name stays as chosen.
    m_ui->edFile->setText(file);
    const ExportFormat format = FormatOfFilter(selected, file);
    m_ui->cbFormat->setCurrentIndex(m_ui->cbFormat->findData(static_cast<int>(format)));
}

void PrintDialog::FormatChanged()
{
    const QString suffix = DefaultSuffix(static_cast<ExportFormat>(m_ui->cbFormat->currentData().toInt()));
    const QFileInfo file(m_ui->edFile->text().trimmed());
    if (file.fileName().isEmpty())
        return;
    // Only the last suffix is replaced: "report.v2.pdf" with the suffix "csv" becomes
    // "report.v2.csv" in the same folder.
    m_ui->edFile->setText(file.dir().filePath(file.completeBaseName() + QLatin1Char('.') + suffix));
}

} // namespace kis::report
