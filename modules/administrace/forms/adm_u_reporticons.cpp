/*
 * Fills a combo with the report icons and translates between its selection and the icon IDs kept
 * as item data, so callers need no list positions.
 */
#include "adm_u_reporticons.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_ReportIcons.h"
#include "appframe/models/ac_Reports.h"

#include <QComboBox>

void AdmFillReportIcons(QComboBox* combo)
{
    combo->clear();
    const TacReports* reports = AppCentre ? AppCentre->Reports() : nullptr;
    const TacReportIcons* icons = reports ? reports->Icons() : nullptr;
    // Without a centre, reports or icons the combo stays empty.
    if (!icons)
        return;
    for (int i = 0; i < icons->GetCount(); ++i) {
        QIcon icon;
        icons->GetIcon(icons->IDByIndex(i), icon);
        combo->addItem(icon, QString(), icons->IDByIndex(i));
    }
}

int AdmChosenReportIcon(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

void AdmChooseReportIcon(QComboBox* combo, int iconID)
{
    // An unknown ID gives -1 from findData, which clears the selection.
    combo->setCurrentIndex(combo->findData(iconID));
}
