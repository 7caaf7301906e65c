#pragma once

#include <QByteArray>
#include <QString>

class QSplitter;
class QTabWidget;

// The balance window's docking layout kept per user: the text of an INI layout naming the window
// ("ParentForm"), the widths of the rows and of the panels beside them and the panel in front.
struct TBilDockingLayout
{
    QString ParentForm;
    int GridWidth = 0;
    int PanelsWidth = 0;
    int ActivePanel = -1;

    // The layout of the rows and panels as they stand.
    static TBilDockingLayout Of(const QString& parentForm, const QSplitter& splitter,
                                const QTabWidget& panels);
    // Reads a stored layout for the window of that name, also one a window of another name stored.
    // Unknown or bad values stay 0 or -1.
    static TBilDockingLayout Read(const QByteArray& stored, const QString& parentForm);

    QByteArray Text() const;
    // Widths and the front panel applied where the layout has them.
    void ApplyTo(QSplitter& splitter, QTabWidget& panels) const;
};
