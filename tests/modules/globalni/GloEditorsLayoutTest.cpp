// Every editor of the registers in the program's main window on a 1366 x 768 screen: it fits the
// window, its controls keep at least their minimum size, pages too small for their controls
// scroll; each page is saved as a picture to be looked at. Its size and place are the user's.
#include "GloRoadFixture.h"

#include "MainWindow.h"

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"

#include "Artifacts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class GloEditorsLayoutTest : public kis::test::GloRoadFixture
{
protected:
    static bool IsControl(const QWidget* widget)
    {
        return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
               qobject_cast<const QComboBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
               qobject_cast<const QLabel*>(widget) ||
               (qobject_cast<const QAbstractButton*>(widget) &&
                !qobject_cast<const QTabBar*>(widget->parent()));
    }

    // The controls of a page shown now that are smaller than they need, or that lie outside what
    // the page shows without a scroll bar to reach them.
    static QStringList Clipped(QWidget& page)
    {
        QStringList clipped;
        const QRect shown = page.rect();
        std::vector<std::pair<QWidget*, QRect>> placed;
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&page) || !IsControl(control) ||
                control->objectName().startsWith(u"qt_"))
                continue;
            if (qobject_cast<QLineEdit*>(control) && qobject_cast<QAbstractSpinBox*>(control->parent()))
                continue; // the spin box's own edit
            if (qobject_cast<QLineEdit*>(control) && qobject_cast<QComboBox*>(control->parent()))
                continue;
            if (qobject_cast<QLineEdit*>(control->parent()))
                continue; // the button of an edit (a date's calendar)
            // A memo scrolls its text: a lower one than Qt's hint still shows its lines.
            const QSize minimum = control->minimumSizeHint();
            const bool scrolls = qobject_cast<QAbstractScrollArea*>(control) != nullptr;
            if (!scrolls && (control->width() < minimum.width() || control->height() < minimum.height()))
                clipped << QStringLiteral("%1 %2x%3 < %4x%5")
                               .arg(control->objectName())
                               .arg(control->width())
                               .arg(control->height())
                               .arg(minimum.width())
                               .arg(minimum.height());
            const QRect place(control->mapTo(&page, QPoint(0, 0)), control->size());
            // No control covers another.
            for (const auto& [other, otherPlace] : placed)
                if (!other->isAncestorOf(control) && !control->isAncestorOf(other) &&
                    place.intersects(otherPlace))
                    clipped << QStringLiteral("%1 over %2").arg(control->objectName(), other->objectName());
            placed.emplace_back(control, place);
            auto* scroll = qobject_cast<QScrollArea*>(
                control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr);
            for (QWidget* parent = control->parentWidget(); parent && parent != &page && !scroll;
                 parent = parent->parentWidget())
                scroll = qobject_cast<QScrollArea*>(parent);
            if (!shown.contains(place) && !(scroll && (scroll->verticalScrollBar()->isVisible() ||
                                                       scroll->horizontalScrollBar()->isVisible())))
                clipped << QStringLiteral("%1 outside").arg(control->objectName());
        }
        return clipped;
    }

    void Picture(QTabWidget& pages, const QString& name)
    {
        for (int i = 0; i < pages.count(); ++i) {
            if (!pages.isTabVisible(i))
                continue;
            pages.setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_TRUE(Clipped(*pages.widget(i)).isEmpty())
                << name.toStdString() << " page " << i << ": "
                << Clipped(*pages.widget(i)).join(u"; ").toStdString();
            kis::test::SaveArtifact(*mainWindow,
                                    QStringLiteral("road-%1-%2-%3.png").arg(name, pages.objectName()).arg(i));
        }
    }
};

TEST_F(GloEditorsLayoutTest, EveryEditorFitsTheMainWindowWithNothingClipped)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    const QMdiArea* area = mainWindow->MdiArea();
    for (const char* className : {"TGloEditOsoby",
                                  "TGloEditFirmy",
                                  "TGloEditOsobyAdresy",
                                  "TGloEditFirmyAdresy",
                                  "TGloEditKontaktyOsoby",
                                  "TGloEditTelefony",
                                  "TGloEditPrirazeniTelefonSubjekt",
                                  "TGloEditObce",
                                  "TGloEditObcePSC",
                                  "TGloEditMerneJednotky",
                                  "TGloEditTituly",
                                  "TGloEditKraje",
                                  "TGloEditZeme",
                                  "TGloEditTypyAdres",
                                  "TGloEditTypyFirem",
                                  "TGloEditTypyTelefonu",
                                  "TGloEditUtvary",
                                  "TGloEditPolozkyUtvaru",
                                  "TGloEditDruhyPolozekUtvaru",
                                  "TGloEditSkupinyUtvaru",
                                  "TGloEditSablonyUtvaru",
                                  "TGloEditPolozkySablonyUtvaru",
                                  "TGloEditUtvarySkupiny",
                                  "TGloEditVedouciUtvaru",
                                  "TGloEditOdpovedneOsobyUtvaru"}) {
        const QString name = QLatin1String(className);
        SCOPED_TRACE(className);
        TrpsEditForm* editor = OpenNew(name);
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->CloseForm()) << Errors().toStdString();
        // The table it locks is one of the database's tables, a view standing for the table behind it.
        QString table;
        EXPECT_NO_THROW(table = editor->PhysicalTableName(editor->EditProperties()->TableName));
        EXPECT_FALSE(table.isEmpty());
        QMdiSubWindow* window = editor->MDISubWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(area->viewport()->rect().contains(window->geometry()))
            << QDebug::toString(window->geometry()).toStdString() << " in "
            << QDebug::toString(area->viewport()->rect()).toStdString();
        const QStatusBar* status = editor->findChild<QStatusBar*>();
        if (status) {
            EXPECT_EQ(status->visibleRegion().boundingRect(), status->rect()) << "status bar clipped";
        }
        Picture(*editor->pcEdit(), name);
        if (auto* detail = qobject_cast<TrpsMDEditForm*>(editor))
            Picture(*detail->pcDetail(), name);
        // Maximised in the window it is as usable.
        window->showMaximized();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Clipped(*editor->pcEdit()->currentWidget()).isEmpty());
        window->showNormal();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

// The user's size and place of an editor and of the main window are where he left them; on the
// laptop's screen the main window opens filling it.
TEST_F(GloEditorsLayoutTest, EditorsAndTheMainWindowKeepTheUsersPlacement)
{
    TrpsEditForm* editor = OpenNew(QStringLiteral("TGloEditFirmy"));
    ASSERT_NE(editor, nullptr);
    const QRect placed(40, 30, 900, 520);
    editor->MDISubWindow()->setGeometry(placed);
    QCoreApplication::processEvents();
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TrpsEditForm* again = OpenNew(QStringLiteral("TGloEditFirmy"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MDISubWindow()->geometry(), placed);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();

    mainWindow->showNormal();
    mainWindow->setGeometry(100, 80, 1000, 600);
    QCoreApplication::processEvents();
    mainWindow->SavePlacement();
    TfrmMain restored(*centre);
    restored.RestorePlacement();
    // The laptop's screen is filled; the window's own place is kept for when it is made smaller.
    EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized);
    restored.showNormal();
    EXPECT_EQ(restored.geometry(), QRect(100, 80, 1000, 600));

    mainWindow->showMaximized();
    QCoreApplication::processEvents();
    mainWindow->SavePlacement();
    TfrmMain maximized(*centre);
    maximized.RestorePlacement();
    EXPECT_TRUE(maximized.windowState() & Qt::WindowMaximized);
    maximized.showNormal();
    EXPECT_EQ(maximized.geometry(), QRect(100, 80, 1000, 600));
}

} // namespace
