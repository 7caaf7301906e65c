#pragma once

#include "core/Variant.h"
#include "ui/GridColumn.h"

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>

class TrpsGridForm;

namespace kis::data {
class DataSet;
}

// The pictures of a list's column (a person's photo, a firm's logo) that the list does not read
// with its rows: the picture of a row is read by its key only when its cell is drawn, that is for
// a column shown and a row on the screen, and kept as a small icon among a bounded number of
// others. The list's next read of its rows forgets them.
class TrpsRowPictures : public QObject
{
    Q_OBJECT
public:
    // `select` reads the picture (its only column) of the record whose key it takes as :ID.
    TrpsRowPictures(TrpsGridForm& list, QString keyField, QString select);

    // The icon of the row's picture; none for a row without one (or whose picture cannot be read).
    QVariant Picture(int sourceRow);

private:
    QPixmap Read(const kis::Variant& key);

    QPointer<TrpsGridForm> m_list;
    QPointer<kis::data::DataSet> m_rows;
    QString m_keyField;
    QString m_select;
    QCache<QString, QPixmap> m_icons;
};

// A column of the list, hidden until the user shows it, whose cells show the pictures that
// `select` reads by the row's key "ID" as TrpsRowPictures reads them.
kis::ui::GridColumn rpsPictureColumn(TrpsGridForm& list, const QString& field, const QString& caption,
                                     int width, const QString& select);
