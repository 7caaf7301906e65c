/*
 * Shows the device names it is given as a list and lets the caller read back the marked row. With
 * no devices a notice takes the place of the list and OK stays disabled, so no row can be
 * accepted. Both OK and a double click on a row end in accept.
 */
#include "ac_ScanSourceDialog.h"

#include "ui_ac_ScanSourceDialog.h"

#include <QPushButton>

TacScanSourceDialog::TacScanSourceDialog(const QStringList& devices, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TacScanSourceDialog>())
{
    m_ui->setupUi(this);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    m_ui->lbSources->addItems(devices);
    m_ui->lblNoSource->setVisible(devices.isEmpty());
    m_ui->lbSources->setVisible(!devices.isEmpty());
    m_ui->lblSources->setVisible(!devices.isEmpty());
    QPushButton* ok = m_ui->buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(!devices.isEmpty());
    if (!devices.isEmpty())
        m_ui->lbSources->setCurrentRow(0);
    // The row is -1 when nothing is current, so OK is disabled again whenever the marking is lost.
    connect(m_ui->lbSources, &QListWidget::currentRowChanged, ok,
            [ok](int row) { ok->setEnabled(row >= 0); });
    connect(m_ui->lbSources, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TacScanSourceDialog::~TacScanSourceDialog() = default;

int TacScanSourceDialog::SelectedIndex() const
{
    return m_ui->lbSources->currentRow();
}
