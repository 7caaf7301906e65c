#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

namespace kis::ui {

// A picture stored as bytes (a blob field), shown scaled to the control with its proportions
// kept. The format is recognised from the data unless a fixed one is set.
class DbImage : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture NOTIFY PictureChanged USER true)
    // A data binder locks the picture of a record that may not be changed.
    Q_PROPERTY(bool readOnly READ IsReadOnly WRITE SetReadOnly)
public:
    explicit DbImage(QWidget* parent = nullptr);

    const QByteArray& Picture() const { return m_data; }
    void SetPicture(const QByteArray& data);
    // A format name as Qt's image readers know it ("BMP", "PNG"); empty recognises it.
    const QByteArray& GraphicFormat() const { return m_format; }
    void SetGraphicFormat(const QByteArray& format) { m_format = format; }
    // What was read from the data; null when there is none or it is no picture in the format.
    const QImage& Image() const { return m_image; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The room the form gives the picture (its minimum size), whatever picture it shows: a layout
    // places the controls around it by that, never under it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void PictureChanged(const QByteArray& data);

protected:
    // The format to read the data in; the fixed one by default.
    virtual QByteArray FormatOf(const QByteArray& data) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowScaled();

    QByteArray m_data;
    QByteArray m_format;
    QImage m_image;
    bool m_readOnly = false;
};

} // namespace kis::ui
