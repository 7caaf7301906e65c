/*
 * Registers TacppReport during static initialisation and lays out the stored reports' print
 * dialog.
 */
#include "ac_ppReport.h"

#include "appframe/centre/ac_CentreLink.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

const TacClassRegistrar ppReportRegistrar(TacppReport::staticMetaObject);

} // namespace

TacppReport::TacppReport(QObject* owner) : kis::report::Report(owner) {}

TacPrintDialog::TacPrintDialog(int pageCount, QWidget* parent) : kis::report::PrintDialog(pageCount, parent)
{
    setWindowTitle(QStringLiteral(" Tisk "));
    resize(522, 386);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("pnlFrame"));
    frame->setFixedHeight(8);
    // Above the buttons.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->count() - 1, frame);
}
