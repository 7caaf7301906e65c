/*
 * Fills a list of 16 by 16 pictures from the current style's standard icons and hands them out by
 * index, as pixmaps or icons. The constructor loads the table through SetPicture and then makes
 * the new list the shared one. AssignActionImage goes through that shared pointer, so an action
 * gets its icon only while a list exists; the pictures can be replaced later at the same indexes.
 */
#include "rps_ImageList.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

QPointer<TrpsImageList> rpsImageList;

namespace {

constexpr int ImageSize = 16;

struct StandardPicture
{
    int Index;
    QStyle::StandardPixmap Pixmap;
};

// The framework's own pictures come from the style's standard set.
constexpr StandardPicture StandardPictures[] = {
    {iiHelp, QStyle::SP_DialogHelpButton},
    {iiRefresh, QStyle::SP_BrowserReload},
    {iiCompany, QStyle::SP_DirLinkIcon},
    {iiCollapseExpand, QStyle::SP_ToolBarVerticalExtensionButton},
    {iiServer, QStyle::SP_DriveNetIcon},
    {iiAdminObject, QStyle::SP_FileIcon},
    {iiLevelUp, QStyle::SP_FileDialogToParent},
    {iiExport, QStyle::SP_DialogSaveButton},
    {iiCompanyInfo, QStyle::SP_FileDialogInfoView},
    {iiDatabase, QStyle::SP_DriveHDIcon},
    {iiDatabases, QStyle::SP_DirIcon},
    {iiDelete, QStyle::SP_TrashIcon},
    {iiAdd, QStyle::SP_FileDialogNewFolder},
    {iiProperties, QStyle::SP_FileDialogContentsView},
    {iiWizard, QStyle::SP_CommandLink},
    {iiExit, QStyle::SP_DialogCloseButton},
    {iiCalendar, QStyle::SP_FileDialogDetailedView},
    {iiBaseSetting, QStyle::SP_BrowserReload},
    {iiRole, QStyle::SP_DirHomeIcon},
    {iiUser, QStyle::SP_ComputerIcon},
    {iiCompleted, QStyle::SP_DialogApplyButton},
    {iiFailed, QStyle::SP_MessageBoxCritical},
    {iiClose, QStyle::SP_DialogCloseButton},
    {iiBookType, QStyle::SP_DirClosedIcon},
    {iiBookDetail, QStyle::SP_FileLinkIcon},
    {iiPeriod, QStyle::SP_FileDialogDetailedView},
    {iiPeriodSegment, QStyle::SP_FileDialogListView},
    {iiUnit, QStyle::SP_DirOpenIcon},
    {iiUnitItem, QStyle::SP_FileIcon},
};

} // namespace

TrpsImageList::TrpsImageList(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("rpsImageList"));
    // Style icons and pixmaps need a QApplication; under a plain QCoreApplication or none the list
    // stays empty but is still registered.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (const StandardPicture& picture : StandardPictures)
            SetPicture(picture.Index, QApplication::style()->standardIcon(picture.Pixmap).pixmap(ImageSize));
    }
    // The list created last becomes the shared one.
    rpsImageList = this;
}

TrpsImageList::~TrpsImageList()
{
    // An older list that is destroyed late must not unhook a newer one that has replaced it.
    if (rpsImageList == this)
        rpsImageList = nullptr;
}

QPixmap TrpsImageList::Pixmap(int index) const
{
    return index >= 0 && index < Count() ? m_images[static_cast<std::size_t>(index)] : QPixmap();
}

QIcon TrpsImageList::Icon(int index) const
{
    const QPixmap pixmap = Pixmap(index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void TrpsImageList::SetPicture(int index, const QPixmap& picture)
{
    if (index < 0)
        return;
    // The gaps up to the index become null pixmaps: index 4 on a list of one picture grows it to
    // five, with 1 to 3 empty.
    if (index >= Count())
        m_images.resize(static_cast<std::size_t>(index) + 1);
    // The aspect ratio is given up for the fixed size, so a 32 by 16 picture is squeezed to 16 by
    // 16.
    m_images[static_cast<std::size_t>(index)] =
        picture.size() == QSize(ImageSize, ImageSize)
            ? picture
            : picture.scaled(ImageSize, ImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void AssignActionImage(QAction* action)
{
    if (!action || !rpsImageList)
        return;
    bool ok = false;
    // A missing or non-numeric property leaves the action's icon alone, while a number without a
    // picture sets an empty icon.
    const int index = action->property("imageIndex").toInt(&ok);
    if (ok)
        action->setIcon(rpsImageList->Icon(index));
}
