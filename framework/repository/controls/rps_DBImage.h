#pragma once

#include "ui/DbImage.h"

class QAction;

// The data-aware picture: the format of the stored picture (PNG, JPEG, icon, bitmap) is
// recognised from its first bytes, whatever fixed format the form named. A double click, or
// "Načíst ze souboru..." of its menu, loads a picture from a file (no larger than the databases
// keep one); "Vymazat" clears it. A read-only picture offers neither.
class TrpsDBImage : public kis::ui::DbImage
{
    Q_OBJECT
public:
    explicit TrpsDBImage(QWidget* parent = nullptr);

    QAction* actLoad() const { return m_load; }
    QAction* actClear() const { return m_clear; }
    // Asks for the file and loads it.
    void LoadFromFile();
    // Shows the picture of the file; a file over the bound or no picture is refused with a message
    // saying why, and the picture stays. Answers whether it loaded.
    bool LoadFile(const QString& fileName);

protected:
    QByteArray FormatOf(const QByteArray& data) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* m_load;
    QAction* m_clear;
};
