#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <vector>

class QAction;

// Indexes of the shared pictures the framework itself uses.
enum TrpsImageIndex
{
    iiHelp = 0,
    iiUnitItem = 1,
    iiRefresh = 4,
    iiCompany = 26,
    iiCollapseExpand = 40,
    iiPeriodSegment = 51,
    iiUnit = 53,
    iiExit = 54,
    iiBookDetail = 65,
    iiCalendar = 69,
    iiBaseSetting = 73,
    iiServer = 84,
    iiAdminObject = 85,
    iiLevelUp = 89,
    iiExport = 90,
    iiBookType = 101,
    iiRole = 104,
    iiCompanyInfo = 105,
    iiPeriod = 106,
    iiDatabase = 107,
    iiDatabases = 108,
    iiDelete = 109,
    iiAdd = 110,
    iiProperties = 111,
    iiUser = 120,
    iiCompleted = 121,
    iiFailed = 122,
    iiClose = 123,
    iiWizard = 171
};

// The shared image list of all windows (16 by 16 pictures by index). The host creates one; the
// global rpsImageList points to it while it lives.
class TrpsImageList : public QObject
{
    Q_OBJECT
public:
    explicit TrpsImageList(QObject* owner = nullptr);
    ~TrpsImageList() override;

    int Count() const { return static_cast<int>(m_images.size()); }
    // Null outside the list and for an index without a picture.
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;
    // Puts a picture at the index, growing the list as needed.
    void SetPicture(int index, const QPixmap& picture);
    void Clear() { m_images.clear(); }

private:
    std::vector<QPixmap> m_images;
};

extern QPointer<TrpsImageList> rpsImageList;

// The action's icon from the shared list, by its dynamic property "imageIndex"; nothing without a
// list or an index.
void AssignActionImage(QAction* action);
