/*
 * Reads the icons of reports and folders through a stored procedure into two parallel lists,
 * pictures and IDs, where one index means the same icon in both. SetActive fills or empties them,
 * and needs a usable transaction of the reports model to fill them. The lookups are bounded by
 * GetCount, so they find nothing while the model is inactive: an ID is turned into an index, and
 * the index picks the picture.
 */
#include "ac_ReportIcons.h"

#include "ac_Reports.h"
#include "ac_ReportsStrings.h"
#include "ac_ReportsSupport.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QBuffer>
#include <QImageReader>

using appframeStrings::Text;

namespace {

// The picture of an icon file closest to the list's size; a null image for anything else.
QImage IconPicture(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QImage best;
    do {
        const QImage picture = reader.read();
        // Only the width counts, and the comparison is strict, so the first of two equally close
        // pictures stays. Widths 32, 16 and 48 differ from 16 by 16, 0 and 32, so the second is
        // kept.
        if (!picture.isNull() &&
            (best.isNull() || std::abs(picture.width() - 16) < std::abs(best.width() - 16)))
            best = picture;
    } while (reader.jumpToNextImage());
    return best;
}

} // namespace

TacReportIcons::TacReportIcons(TacReports* reports) : QObject(reports), m_reports(reports)
{
    setObjectName(QStringLiteral("Icons"));
}

void TacReportIcons::SetActive(bool active)
{
    // Setting the same state again reads nothing; a fresh read takes SetActive(false) and then
    // SetActive(true).
    if (active == m_active)
        return;
    TacSQLWaitCursor cursor;
    if (!active) {
        m_ids.clear();
        m_images.Clear();
        m_active = false;
        return;
    }
    TacTransaction* transaction = m_reports->Transaction();
    if (!IsTransactionActive(this, transaction, Text(appframeStrings::EReportsTransactionNotAssigned), false))
        return;
    try {
        // A read that failed midway leaves its rows here with m_active still false, so the next
        // attempt has to start from empty lists.
        m_ids.clear();
        m_images.Clear();
        ForEachReportsRow(this, *transaction, QStringLiteral("P_SYS$REPORT_ICONS_READ"),
                          {{QStringLiteral("AID"), kis::Variant::Null()}}, [this](const TacSelectProc& row) {
                              const kis::data::Field& icon = row.FieldByName(QStringLiteral("ICON"));
                              // A row without a picture is left out together with its ID, so
                              // IndexByID answers -1 for it.
                              if (icon.IsNull())
                                  return;
                              // An icon Qt cannot read still holds its place, so IDs and pictures stay
                              // paired.
                              QImage picture = IconPicture(icon.Value().AsBytes());
                              if (picture.isNull()) {
                                  picture = QImage(16, 16, QImage::Format_ARGB32);
                                  picture.fill(Qt::transparent);
                              }
                              m_images.AddMasked(picture);
                              m_ids.push_back(row.FieldByName(QStringLiteral("ID")).AsInteger());
                          });
        m_active = true;
    } catch (const std::exception& error) {
        RollbackQuietly(transaction);
        const QString text = Text(appframeStrings::EReportIconsReadFailed);
        // The general error display is used only when HandleDatabaseError returns false.
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, {}, this);
    }
}

int TacReportIcons::GetCount() const
{
    return m_active && m_images.Count() == static_cast<int>(m_ids.size()) ? m_images.Count() : 0;
}

int TacReportIcons::IDByIndex(int index) const
{
    return index >= 0 && index < GetCount() ? m_ids[index] : -1;
}

int TacReportIcons::IndexByID(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_ids[i] == id)
            return i;
    return -1;
}

bool TacReportIcons::GetIcon(int id, QIcon& icon) const
{
    const int index = IndexByID(id);
    // The caller's icon is left untouched when the ID is not found.
    if (index < 0)
        return false;
    icon = m_images.Icon(index);
    return true;
}

bool TacReportIcons::GetBitmap(int id, QImage& bitmap) const
{
    const int index = IndexByID(id);
    if (index < 0)
        return false;
    bitmap = m_images.Image(index);
    return true;
}
