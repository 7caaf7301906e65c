/*
 * Shows a database picture and lets the user replace or clear it. A double click or the menu's
 * load action leads through the file dialog to LoadFile, which reads the file and hands its bytes
 * to SetPicture of the base class. The read-only state is tested again at each step that changes
 * the picture, because the actions and LoadFile can also be reached from outside.
 */
#include "rps_DBImage.h"

#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>

TrpsDBImage::TrpsDBImage(QWidget* parent)
    : kis::ui::DbImage(parent), m_load(new QAction(QStringLiteral("Načíst ze souboru..."), this)),
      m_clear(new QAction(QStringLiteral("Vymazat"), this))
{
    m_load->setObjectName(QStringLiteral("actLoadPicture"));
    m_clear->setObjectName(QStringLiteral("actClearPicture"));
    connect(m_load, &QAction::triggered, this, &TrpsDBImage::LoadFromFile);
    // The menu disables this action for a read-only picture, but actClear() hands it out, so a
    // trigger may come from elsewhere and the state is tested here too.
    connect(m_clear, &QAction::triggered, this, [this] {
        if (!IsReadOnly())
            SetPicture({});
    });
}

QByteArray TrpsDBImage::FormatOf(const QByteArray& data) const
{
    // Bytes of no recognised class are treated as a metafile and so give an empty format name.
    switch (DetectGraphicClass(kis::Variant(data)).value_or(TGraphicClass::Metafile)) {
    case TGraphicClass::Jpeg:
        return "JPEG";
    case TGraphicClass::Png:
        return "PNG";
    case TGraphicClass::Bitmap:
        return "BMP";
    case TGraphicClass::Icon:
        return "ICO";
    case TGraphicClass::Metafile:
        break;
    }
    return {}; // left to the image readers, which know no metafile
}

void TrpsDBImage::LoadFromFile()
{
    if (IsReadOnly())
        return;
    QFileDialog dialog(this, QStringLiteral(" Načíst obrázek ze souboru"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif *.ico)"),
                           QStringLiteral("Všechny soubory (*)")});
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadFile(dialog.selectedFiles().front());
}

bool TrpsDBImage::LoadFile(const QString& fileName)
{
    if (IsReadOnly())
        return false;
    QString error;
    const std::optional<QByteArray> picture = ReadPictureFile(fileName, error);
    if (!picture) {
        acErrorMessage(error);
        return false;
    }
    SetPicture(*picture);
    return true;
}

void TrpsDBImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !IsReadOnly()) {
        LoadFromFile();
        return;
    }
    kis::ui::DbImage::mouseDoubleClickEvent(event);
}

void TrpsDBImage::contextMenuEvent(QContextMenuEvent* event)
{
    m_load->setEnabled(!IsReadOnly());
    m_clear->setEnabled(!IsReadOnly() && !Picture().isEmpty());
    QMenu menu(this);
    // The actions belong to the widget, not to this local menu, so they survive it and serve the
    // next one.
    menu.addActions({m_load, m_clear});
    menu.exec(event->globalPos());
}
