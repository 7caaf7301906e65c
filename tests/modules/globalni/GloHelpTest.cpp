/*
 * Checks the help pages on disk against the windows that name them, then the way from a key press
 * to a page. The first test gathers context numbers from the registered classes and the two base
 * constants, and reads each number as a file name in the help folder. The second opens real
 * windows through the fixture, presses F1 and compares the page shown with the expected number.
 * Both rest on the same rule: context 8530 is the page 8530.html.
 */
#include "GloUserFixture.h"
#include "TestEnvironment.h"

#include "globalni/glo_Registrar.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_HelpContexts.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/ui/ac_HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using GloHelpTest = kis::test::GloUserFixture;

QDir HelpFolder()
{
    return QDir(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("help")));
}

// A page that cannot be opened gives an empty text, so a missing file shows up as a failed text
// check in the caller.
QString PageText(const QString& name)
{
    QFile file(HelpFolder().filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Every window the module registers names a help context whose page the build puts beside the
// program, titled and reachable from the contents; so do the list and editor bases. Every link of
// the pages leads to a page that exists.
TEST_F(GloHelpTest, EveryWindowHasAHelpPageReachableFromTheContents)
{
    const QString contents = PageText(QStringLiteral("index.html"));
    ASSERT_FALSE(contents.isEmpty());
    // A set, because a list and its editor may share a context, as the firms' do with 8530; such a
    // page is checked once.
    QSet<int> contexts{GridFormHelpContext, EditFormHelpContext};
    for (const QMetaObject* metaObject : GloRegisteredClasses()) {
        SCOPED_TRACE(metaObject->className());
        // Built through the meta-object with no parent, so the unique_ptr is the sole owner. A
        // class without an invokable constructor of these three arguments gives null, which the
        // cast passes on to the assertion below.
        const std::unique_ptr<QObject> object(metaObject->newInstance(
            Q_ARG(QObject*, nullptr), Q_ARG(const TVarList*, nullptr), Q_ARG(const TVarList*, nullptr)));
        const auto* form = qobject_cast<const TrpsForm*>(object.get());
        ASSERT_NE(form, nullptr);
        EXPECT_GT(form->HelpContext(), 0);
        contexts.insert(form->HelpContext());
    }
    for (int context : contexts) {
        SCOPED_TRACE(context);
        const QString page = QStringLiteral("%1.html").arg(context);
        const QString text = PageText(page);
        EXPECT_TRUE(text.contains(QStringLiteral("<title>Nápověda – "))) << "no page or no title";
        EXPECT_TRUE(text.contains(QStringLiteral("<h1>")));
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(page)));
    }
    // Captures the file part alone: "8530.html#top" gives "8530.html", while a bare "#top" does
    // not match and is skipped.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)[^\"]*\""));
    for (const QString& page : HelpFolder().entryList({QStringLiteral("*.html")})) {
        for (const QRegularExpressionMatch& match : link.globalMatch(PageText(page)))
            EXPECT_TRUE(HelpFolder().exists(match.captured(1)))
                << page.toStdString() << " -> " << match.captured(1).toStdString();
    }
}

// F1 pressed in a list, in an editor and in a code list shows the window's page in the program's
// own help window.
TEST_F(GloHelpTest, F1ShowsTheWindowsPageInTheHelpWindow)
{
    struct Case
    {
        const char* ClassName;
        bool Editor;
        int Context;
    };
    for (const Case& c : {Case{"TGloGridFirmy", false, 8530}, Case{"TGloEditFirmy", true, 8530},
                          Case{"TGloGridUtvary", false, 9400}, Case{"TGloEditKraje", true, 8430}}) {
        SCOPED_TRACE(c.ClassName);
        // The cast gives both branches of the conditional one common pointer type.
        TrpsForm* form = c.Editor ? static_cast<TrpsForm*>(OpenEditor(QLatin1String(c.ClassName), emNew))
                                  : OpenList(QLatin1String(c.ClassName));
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form->window());
        // The focus widget is taken only once the window is active, as the key has to go to a
        // widget that holds the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_F1);

        TacHelpWindow* help = centre->HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Source().fileName(), QStringLiteral("%1.html").arg(c.Context));
        EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Nápověda – ")))
            << help->windowTitle().toStdString();
        EXPECT_TRUE(kis::test::SaveArtifact(*help, QStringLiteral("Help_%1.png").arg(c.Context)));
        // Closed in each round, so that the visibility check of the next one proves its own key
        // press.
        help->close();
        form->close();
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}
