/*
 * Supplies a grid column with small icons read from the database one row at a time. The column's
 * callback asks Picture() for a source row; Picture() takes the row's key, looks in the icon cache
 * and calls Read() only on a miss. The cache is tied to the data set the keys came from, so it is
 * emptied when the list switches to another data set or the current one is about to reset.
 */
#include "rps_RowPictures.h"

#include "rps_GridForm.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QIcon>
#include <QImage>

namespace {

// Icons as large as a list row could show them, and as many as a few screens of rows.
constexpr int IconSide = 64;
constexpr int IconsKept = 500;

} // namespace

TrpsRowPictures::TrpsRowPictures(TrpsGridForm& list, QString keyField, QString select)
    : QObject(&list), m_list(&list), m_keyField(std::move(keyField)), m_select(std::move(select))
{
    // Icons are inserted at QCache's default cost of 1, so this cost limit is a count of icons;
    // beyond it the least recently used ones are dropped.
    m_icons.setMaxCost(IconsKept);
}

QVariant TrpsRowPictures::Picture(int sourceRow)
{
    if (!m_list)
        return {};
    kis::data::DataSet* rows = m_list->GetCurrentDataSet();
    const kis::data::Field* key = rows && rows->Active() ? rows->FindField(m_keyField) : nullptr;
    if (!key || sourceRow < 0 || sourceRow >= rows->RecordCount())
        return {};
    const kis::Variant value = rows->ValueAt(sourceRow, key->FieldNo());
    if (value.IsEmptyOrNull())
        return {};
    const QString cacheKey = value.AsString();
    if (rows != m_rows) {
        // The list reads its rows again through another data set (a view of its own): its pictures.
        if (m_rows)
            disconnect(m_rows, nullptr, this, nullptr);
        m_rows = rows;
        m_icons.clear();
        // The list read again shows the pictures as they are now.
        connect(rows, &kis::data::DataSet::ModelAboutToReset, this, [this] { m_icons.clear(); });
    }
    // An empty pixmap is stored too, so a row without a picture, or with one that failed to read,
    // is not queried again at every repaint. It is retried once the cache has been cleared or has
    // dropped the entry.
    if (!m_icons.contains(cacheKey))
        m_icons.insert(cacheKey, new QPixmap(Read(value)));
    const QPixmap* icon = m_icons.object(cacheKey);
    return icon && !icon->isNull() ? QVariant(QIcon(*icon)) : QVariant();
}

QPixmap TrpsRowPictures::Read(const kis::Variant& key)
{
    TacTransaction* transaction = m_list->Transaction();
    if (!transaction)
        return {};
    try {
        // A transaction that is already running is shared; one is started only when there is none.
        if (!transaction->InTransaction())
            transaction->StartTransaction();
        TacSQL read(this);
        read.SetTransaction(transaction);
        read.SetSQL(m_select);
        read.SetParam(QStringLiteral("ID"), key);
        read.ExecQuery();
        if (read.Eof())
            return {};
        const kis::Variant bytes = read.Statement()->Value(0);
        read.Close();
        if (bytes.IsEmptyOrNull())
            return {};
        const QImage picture = QImage::fromData(bytes.AsBytes());
        if (picture.isNull())
            return {};
        // Only larger pictures are scaled, keeping their proportions: 640 by 480 becomes 64 by 48,
        // while 32 by 32 stays as it is.
        return QPixmap::fromImage(
            picture.width() > IconSide || picture.height() > IconSide
                ? picture.scaled(IconSide, IconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture);
    } catch (const std::exception& error) {
        // A picture that cannot be read is no reason to stop drawing the list.
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QStringLiteral("Obrázek záznamu %1 nelze načíst: %2")
                                .arg(key.AsString(), QString::fromUtf8(error.what())));
        return {};
    }
}

kis::ui::GridColumn rpsPictureColumn(TrpsGridForm& list, const QString& field, const QString& caption,
                                     int width, const QString& select)
{
    kis::ui::GridColumn column(field, caption, width);
    column.Visible = false;
    // The list owns the reader as its QObject parent. The callback holds a guarded pointer, so a
    // column that outlives the list draws nothing instead of using a deleted reader.
    const QPointer<TrpsRowPictures> pictures = new TrpsRowPictures(list, QStringLiteral("ID"), select);
    column.RowPicture = [pictures](int sourceRow) {
        return pictures ? pictures->Picture(sourceRow) : QVariant();
    };
    return column;
}
