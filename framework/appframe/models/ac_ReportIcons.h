#pragma once

#include "appframe/runtime/ac_ImageList.h"

#include <QIcon>
#include <QImage>
#include <QObject>

#include <vector>

class TacReports;

// The icons of stored reports and folders as a list of small pictures with their IDs, read from
// Windows icon files in the database.
class TacReportIcons : public QObject
{
    Q_OBJECT
public:
    explicit TacReportIcons(TacReports* reports);

    bool Active() const { return m_active; }
    void SetActive(bool active);

    // 0 unless active and every picture has its ID.
    int GetCount() const;
    int IDByIndex(int index) const;
    int IndexByID(int id) const;
    // False when no icon has the ID.
    bool GetIcon(int id, QIcon& icon) const;
    bool GetBitmap(int id, QImage& bitmap) const;
    // Icons are not deleted through the model.
    void Delete(int) {}
    const TacImageList& ImageList() const { return m_images; }

private:
    TacReports* m_reports;
    bool m_active = false;
    TacImageList m_images{16, 16};
    std::vector<int> m_ids;
};
