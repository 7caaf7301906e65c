/*
 * Raises the administration on top of the centre fixture and works its windows by mouse and keys.
 * SetUp lends the centre the pictures and the progress window before it connects to the settings.
 * OpenWizard and OpenAdministration note what they create in `windows`, and TearDown deletes those
 * first, takes the loans back from the centre, lets the base clean up and only then frees what was
 * lent. The free functions need a window that is already open and find its controls by object
 * name.
 */
#include "AdmFixture.h"

#include "administrace/forms/adm_dlg_Administration.h"
#include "administrace/forms/adm_dlg_ConfigurationWizard.h"
#include "administrace/forms/adm_u_actionsbar.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ProgressManager.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace kis::test {

void AdmFixture::SetUp()
{
    CentreFixture::SetUp();
    // QFile::copy does not overwrite: a script already in the target folder stays as it is.
    QFile::copy(QDir(ProgramDir()).filePath(QStringLiteral("DemoData.sql")),
                QDir(program.path()).filePath(QStringLiteral("DemoData.sql")));
    images = std::make_unique<TrpsImageList>();
    progress = std::make_unique<TrpsProgressManager>();
    progress->SetImageList(images.get());
    centre->SetGlobalImageList(images.get());
    centre->SetProgressManager(progress.get());
    // Comes after both loans, so the centre has the pictures and the progress window while it
    // connects.
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
}

void AdmFixture::TearDown()
{
    // The guarded pointers read null for a window a test has already deleted, and deleting null
    // does nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // Objects released by deleteLater go now, while the pictures, the progress window and the
    // centre still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (centre) {
        centre->SetProgressManager(nullptr);
        centre->SetGlobalImageList(nullptr);
    }
    // The centre holds bare pointers to the lent objects, so they are withdrawn above and outlive
    // the base's teardown. The progress window was given the pictures, so it is freed before them.
    CentreFixture::TearDown();
    progress.reset();
    images.reset();
}

// A negative `companyID` leaves the parameter out altogether instead of passing -1. The result is
// null, with no window shown, when the created object is not the wizard.
TAdmDlgConfigurationWizard* AdmFixture::OpenWizard(int mode, int companyID)
{
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(QStringLiteral("TAdmDlgConfigurationWizard"), false));
    creator.Parameters().PutValue(QStringLiteral("WizardMode"), mode);
    if (companyID >= 0)
        creator.Parameters().PutValue(QStringLiteral("CompanyID"), companyID);
    auto* wizard = qobject_cast<TAdmDlgConfigurationWizard*>(creator.CreateClass());
    windows << wizard;
    if (wizard) {
        wizard->show();
        QApplication::setActiveWindow(wizard);
        EXPECT_TRUE(QTest::qWaitForWindowActive(wizard));
    }
    return wizard;
}

TAdmDlgAdministration* AdmFixture::OpenAdministration(const QString& rootObject)
{
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(QStringLiteral("TAdmDlgAdministration"), false));
    creator.Parameters().PutValue(QStringLiteral("RootObject"), rootObject);
    auto* window = qobject_cast<TAdmDlgAdministration*>(creator.CreateClass());
    windows << window;
    // A form that already asks to be closed is not shown, yet it is still returned and deleted in
    // TearDown.
    if (window && !window->CloseForm()) {
        window->ShowForm();
        QCoreApplication::processEvents();
    }
    return window;
}

void PressNext(TAdmDlgConfigurationWizard& wizard)
{
    QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar letter : text) {
        // Key code 0 with the letter as the event's text: the edit inserts the text, so "ř" needs
        // no key of its own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(edit, &press);
    }
}

QByteArray LogoPicture()
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(36, 72, 112));
    QPainter painter(&image);
    painter.fillRect(8, 8, 32, 16, Qt::white);
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void ClickGridRow(TAdmDlgAdministration& window, const QString& text)
{
    QAbstractItemView* view = window.findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"))->View();
    // Looks only in column 2, from the first row down, and stops at the first exact match.
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 2), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    view->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
}

// Reads the source model, so the rows come in its order and not in one the view may sort them
// into.
QStringList GridTexts(TAdmDlgAdministration& window, int column)
{
    auto* grid = window.findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"));
    QStringList texts;
    for (int row = 0; row < grid->SourceModel()->rowCount(); ++row)
        texts << grid->SourceModel()->index(row, column).data().toString();
    return texts;
}

void ClickLink(TAdmDlgAdministration& window, const QString& caption)
{
    auto* bar = window.findChild<TAdmActionsBar*>(QStringLiteral("nbActions"));
    QStringList links;
    // Walks nested items too and takes the first match. It returns straight after the click, so
    // the iterator is not used on a tree the click may have changed.
    for (QTreeWidgetItemIterator it(bar); *it; ++it) {
        links << (*it)->text(0);
        if ((*it)->text(0) == caption) {
            bar->scrollToItem(*it);
            QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(*it).center());
            return;
        }
    }
    ADD_FAILURE() << "no link " << caption.toStdString() << " in " << links.join(u'|').toStdString();
}

} // namespace kis::test
