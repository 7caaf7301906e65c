/*
 * Saves and restores the split between rows and panels as INI-style text. Of takes the sizes and
 * the front tab from the widgets and Text writes them out; Read parses such text and ApplyTo sets
 * the widgets. Missing or unusable values travel as 0 or -1, which ApplyTo leaves out.
 */
#include "bil_u_docking.h"

#include <QList>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>

namespace {

const QString Section = QStringLiteral("[Docking]");
const QString ParentFormKey = QStringLiteral("ParentForm");

// Trimming drops the carriage return left when Read splits the CR LF lines of Text at LF only: 300
// with a CR gives 300, while 12px gives the fallback.
int IntValue(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

TBilDockingLayout TBilDockingLayout::Of(const QString& parentForm, const QSplitter& splitter,
                                        const QTabWidget& panels)
{
    TBilDockingLayout layout;
    layout.ParentForm = parentForm;
    const QList<int> sizes = splitter.sizes();
    if (sizes.size() == 2) {
        layout.GridWidth = sizes[0];
        layout.PanelsWidth = sizes[1];
    }
    layout.ActivePanel = panels.currentIndex();
    return layout;
}

TBilDockingLayout TBilDockingLayout::Read(const QByteArray& stored, const QString& parentForm)
{
    // Whatever window stored it, the layout is this window's ("ParentForm" names it).
    TBilDockingLayout layout;
    layout.ParentForm = parentForm;
    for (const QString& line : QString::fromUtf8(stored).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Position 0 means an empty name and -1 no equals sign at all, which also passes over the
        // section line.
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (name == QLatin1String("GridWidth"))
            layout.GridWidth = std::max(0, IntValue(value, 0));
        else if (name == QLatin1String("PanelsWidth"))
            layout.PanelsWidth = std::max(0, IntValue(value, 0));
        else if (name == QLatin1String("ActivePanel"))
            layout.ActivePanel = IntValue(value, -1);
    }
    return layout;
}

QByteArray TBilDockingLayout::Text() const
{
    const QStringList lines{
        Section, ParentFormKey + u'=' + ParentForm, QStringLiteral("GridWidth=%1").arg(GridWidth),
        QStringLiteral("PanelsWidth=%1").arg(PanelsWidth), QStringLiteral("ActivePanel=%1").arg(ActivePanel)};
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

void TBilDockingLayout::ApplyTo(QSplitter& splitter, QTabWidget& panels) const
{
    // A width of 0 means unknown, so unless both are known the splitter keeps its sizes.
    if (GridWidth > 0 && PanelsWidth > 0 && splitter.count() == 2)
        splitter.setSizes({GridWidth, PanelsWidth});
    if (ActivePanel >= 0 && ActivePanel < panels.count())
        panels.setCurrentIndex(ActivePanel);
}
