/*
 * Runs an application centre against a test database and a temporary program folder, and checks
 * how it builds its module list, resolves rights, loads a module's library and closes windows.
 * Tests write nodes of the domain "modules" over the administrator's connection and commit them;
 * Load then reads them over the connection of an ordinary user. Nodes and pictures must therefore
 * be in place before Load, while a module's library is opened later, at the first GetClass call
 * for one of its classes. Messages meant for the user are collected in a list, so tests can tell a
 * silent refusal from a reported failure.
 */
#include "CentreTestSupport.h"
#include "TestFolders.h"

#include "../db/DbSession.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/models/ac_Resources.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/runtime/ac_ImageList.h"
#include "appframe/ui/ac_Form.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

using kis::Variant;
using kis::test::DbSession;

namespace {

// In two's complement -1 has all 64 bits set, so a test of any right from 0 to 63 succeeds.
constexpr qint64 AllRights = -1;
// The value is 0xFFFFFFFFFFFCFFFF: bits 16 and 17 are clear and the other 62 stay set.
constexpr qint64 ManagersRights = ~((qint64(1) << 16) | (qint64(1) << 17));

// The four form pictures cover a file that loads, a file that is never written, a file that is no
// image, and a path that climbs out of the picture folder. Seen from Images/Forms/Small, the last
// one leads to the messages.xml that ProgramFolder really puts in place, so its index of -1 cannot
// be explained by a missing file. The literal starts right after the parenthesis because an XML
// declaration must be the first thing in a document.
const QByteArray PokusDescriptor = R"(<?xml version="1.0" encoding="UTF-8"?>
<module caption="Pokusný modul" hint="Záznamy pokusů" internal="1" picture="pokus.bmp"
        tableNamePrefix="POK_" position="3">
  <pictures>
    <TPokGridZaznamy picture="zaznamy.bmp"/>
    <tpokeditzakazane picture="chybi.bmp"/>
    <TPokEditStrankami picture="vadny.bmp"/>
    <TPokEditCizi picture="../../../messages.xml"/>
  </pictures>
</module>)";

// A program folder of its own: the message texts, the test module's library and pictures.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        // m_dir is created before the constructor's body runs, so the target folder exists. The
        // file goes straight into the root and needs no subfolder.
        QFile::copy(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("messages.xml")),
                    Path(QStringLiteral("messages.xml")));
    }

    // An empty name gives the folder itself, which is how the fixture passes the program folder to
    // the centre.
    QString Path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

    // The library is stored under the name the test chooses, so one built file can stand in for a
    // module of another name or in a subfolder.
    void CopyModule(const QString& relative) const
    {
        // QFile::copy creates no folders and would fail without the parent.
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile::copy(QStringLiteral(KIS_TEST_MODULE_FILE), Path(relative));
    }

    // A bitmap in one colour with a bottom-left pixel of another, which becomes transparent.
    void WriteBitmap(const QString& relative, QSize size) const
    {
        // RGB32 has no alpha channel, so the file carries no transparency of its own. A
        // transparent pixel seen after loading must come from the centre's treatment of the
        // picture.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Rows count from the top, so bottom-left is y = height - 1; in a 32 by 32 picture that is
        // pixel (0, 31), which the module list test reads back.
        image.setPixel(0, size.height() - 1, qRgb(255, 0, 255));
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        image.save(Path(relative), "BMP");
    }

private:
    QTemporaryDir m_dir;
};

// A company database whose domain "modules" each test fills as an administrator would, a user
// connection with its resource reader and settings store, and a centre in a program folder.
class ModulesTest : public ::testing::Test
{
protected:
    ModulesTest()
    {
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        // The domain as the tests know it: the shared registers' module and the test's own; the
        // agendas the database ships besides play no part here.
        for (const char* agenda : {"VEHICLELOG", "MACHINELOG", "TRADELINKS", "PUJCOVNA", "BILANCE"})
            admin.Execute(
                QStringLiteral("DELETE FROM SYS$RESOURCES WHERE NAME_KEY STARTING WITH 'MODULES.%1'")
                    .arg(QLatin1String(agenda)));
        // The user's connection cannot see uncommitted deletions, so the commit has to come before
        // anything is read through it.
        admin.Commit();
        // The connection is an optional so that it can open here, after the role is granted; a
        // plain member would connect before the constructor's body ran.
        user.emplace(db, QStringLiteral("NOVAK"));
        resources.setObjectName(QStringLiteral("Resources"));
        centre.OnSplashScreenText = [this](const QString& text) { announced << text; };
    }

    // Removes the seeded modules as well, for tests that expect nothing but their own nodes in the
    // list. They call it before adding those nodes.
    void ClearDomain()
    {
        admin.Execute(QStringLiteral("DELETE FROM SYS$RESOURCES WHERE NAME_KEY STARTING WITH 'MODULES.'"));
        admin.Commit();
    }

    // Stores one node and commits it at once, so a later Load over the user's connection can see
    // it. Without a value the column becomes NULL, which is how a class node without any form
    // description is written.
    void AddNode(const QString& name, TacNodeType type, qint64 rights = 0,
                 const std::optional<QByteArray>& value = std::nullopt)
    {
        admin.Execute(QStringLiteral("INSERT INTO SYS$RESOURCES (NAME, \"TYPE\", RIGHTS, \"VALUE\") "
                                     "VALUES (:N, :T, :R, :V)"),
                      {{"N", name},
                       {"T", static_cast<int>(type)},
                       {"R", static_cast<long long>(rights)},
                       {"V", value ? Variant(*value) : Variant::Null()}});
        admin.Commit();
    }

    // The module "pokus": a granted tag, a tag without bit 0, and form classes whose tags name
    // these, a page only, or a module that does not exist.
    void AddPokus(const QString& module = QStringLiteral("pokus"))
    {
        // For the default module this is "modules.pokus.pokus.": the domain, the module, its menu
        // node, and then the name of a tag or class.
        const QString base = QStringLiteral("modules.%1.pokus.").arg(module);
        AddNode(QStringLiteral("modules.") + module, ntModule, AllRights);
        AddNode(QStringLiteral("modules.%1.pokus").arg(module), ntMenu, 0, PokusDescriptor);
        // 0b011 grants rights 0 and 1 but not 2.
        AddNode(base + QStringLiteral("ZAZNAMY"), ntSecurityTag, 0b011);
        // 0b110 grants rights 1 and 2 but not 0. GetClass asks for right 0, so a form with this
        // main tag is refused when rights are checked.
        AddNode(base + QStringLiteral("ZAKAZANE"), ntSecurityTag, 0b110);
        // The tag without a page is the form's main tag; the second one applies to the page
        // tsDetail. The second element is spelled SecurityTag, and the test still finds it, so the
        // case of element names does not matter.
        AddNode(base + QStringLiteral("TPokGridZaznamy"), ntClass, 0,
                QByteArray(R"(<form><securityTags><securitytag name="POKUS.ZAZNAMY"/>)"
                           R"(<SecurityTag name="POKUS.ZAKAZANE" page="tsDetail"/></securityTags></form>)"));
        AddNode(
            base + QStringLiteral("TPokEditZakazane"), ntClass, 0,
            QByteArray(R"(<form><securityTags><securitytag name="pokus.zakazane"/></securityTags></form>)"));
        // Both tags are bound to a page, so the form has no main tag. The granted ZAZNAMY on tsA
        // does not make up for that.
        AddNode(base + QStringLiteral("TPokEditStrankami"), ntClass, 0,
                QByteArray(R"(<form><securityTags><securitytag name="POKUS.ZAZNAMY" page="tsA"/>)"
                           R"(<securitytag name="POKUS.ZAKAZANE" page="tsB"/></securityTags></form>)"));
        // The part after the dot is the name of a granted tag of pokus. A lookup that ignored the
        // module part would wrongly give this form rights.
        AddNode(
            base + QStringLiteral("TPokEditCizi"), ntClass, 0,
            QByteArray(R"(<form><securityTags><securitytag name="NEZNAMY.ZAZNAMY"/></securityTags></form>)"));
        AddNode(base + QStringLiteral("TPokNeregistrovana"), ntClass);
    }

    // Reads the module list as the user NOVAK. The settings store is passed along in whatever
    // state the test left it: the module list test activates it first, the others leave it
    // inactive.
    bool Load()
    {
        resources.SetTransaction(&user->transaction);
        return centre.LoadModulesFrom(&resources, &dbSettings);
    }

    QStringList ModuleNames() const
    {
        QStringList names;
        for (int i = 0; i < centre.GetCount(); ++i)
            names << centre.GetModule(i)->objectName();
        return names;
    }

    // Members are destroyed in reverse order: the centre goes before its program folder, the
    // resource reader before the connection whose transaction it was given, and the database last.
    // Keep this order when adding members.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    DbSession admin{db, QStringLiteral("SYSDBA"), {}};
    ShownErrors shown;
    std::optional<TestConnection> user;
    TacResources resources;
    TacDBSettings dbSettings;
    ProgramFolder folder;
    // The folder must be declared above, since its path is needed when the centre is constructed.
    TacAppCentre centre{nullptr, folder.Path(QString())};
    QStringList announced;
};

TEST_F(ModulesTest, ModuleListFromTheDomain)
{
    // Before the first load there is no list, and without a company database nothing loads.
    EXPECT_EQ(centre.GetModulesCount(), -1);
    // GetCount gives 0 where GetModulesCount gives -1, so a loop over GetCount works even when no
    // list exists. GetModulesCount is the one that tells "not loaded" from "loaded but empty".
    EXPECT_EQ(centre.GetCount(), 0);
    EXPECT_EQ(centre.GetModule(0), nullptr);
    EXPECT_FALSE(centre.LoadModules());
    EXPECT_EQ(centre.GetModulesCount(), -1);

    AddPokus();
    // This setting makes pokus report musUnits below; globalni has no such setting and reports
    // musUnitsWithItems. It is committed before the settings store is activated on the user's
    // transaction, which could not see it otherwise.
    admin.Execute(
        QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.POKUS.UTVARY', '1', NULL)"));
    admin.Commit();
    dbSettings.SetTransaction(&user->transaction);
    dbSettings.SetActive(true);
    folder.WriteBitmap(QStringLiteral("Images/Modules/Large/pokus.bmp"), {32, 32});
    // This file is 32 by 32 too, but the small list is checked at 16 by 16, so loading has to
    // scale it down.
    folder.WriteBitmap(QStringLiteral("Images/Modules/Small/pokus.bmp"), {32, 32});
    folder.WriteBitmap(QStringLiteral("Images/Forms/Small/zaznamy.bmp"), {16, 16});
    // The file exists but cannot be decoded, which is reported. chybi.bmp is never written, and
    // that passes silently.
    kis::test::WriteFile(folder.Path(QStringLiteral("Images/Forms/Small/vadny.bmp")), "no picture");

    // An unreadable picture is reported but does not fail the load, unlike the broken descriptor
    // in the next test.
    ASSERT_TRUE(Load());
    EXPECT_EQ(announced,
              (QStringList{QStringLiteral("Načítám moduly.."), QStringLiteral("Inicializuji práva..")}));
    // Only the unreadable picture is reported; a missing one is skipped silently.
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nepodařilo se načíst moduly!\n")))
        << shown.texts[0].toStdString();
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("vadny.bmp")));

    // The seeded modules (the registers, the administration, the telephony and the work reports): no
    // position, "internal" 0, no unit setting.
    EXPECT_EQ(ModuleNames(), (QStringList{QStringLiteral("administrace"), QStringLiteral("globalni"),
                                          QStringLiteral("pokus"), QStringLiteral("telefony"),
                                          QStringLiteral("workreports")}));
    const TacModuleCentre& globalni = *centre.GetModuleByName(QStringLiteral("globalni"));
    EXPECT_EQ(globalni.Caption(), QStringLiteral("Společné registry"));
    EXPECT_EQ(globalni.TableNamePrefix(), QStringLiteral("GLO_"));
    EXPECT_FALSE(globalni.Internal());
    EXPECT_EQ(globalni.Position(), -1);
    // A user holds every right of the registers but closing and approving, which a new database
    // keeps for who the administrator gives them; the tags take the module's rights.
    EXPECT_EQ(globalni.Rights(), ManagersRights);
    EXPECT_EQ(globalni.UnitsSettings(), musUnitsWithItems);
    EXPECT_EQ(globalni.LargeImageIndex(), -1);
    const TacFormInfo* osoby = centre.FindFormInfo(QStringLiteral("TGloEditOsoby"));
    ASSERT_NE(osoby, nullptr);
    EXPECT_EQ(osoby->GetMainSecurityTag()->Name(), QStringLiteral("GLOBALNI.OSOBY"));
    EXPECT_EQ(osoby->GetSecurityTagsByPageName(QStringLiteral("TSPRACOVNIK"))->Rights(), ManagersRights);
    EXPECT_EQ(&osoby->PackageInfo().ModuleCentre(), &globalni);

    // pokus stands at index 2 although its position is 3 and that of globalni is -1, so the list
    // is not sorted by position. The names come in alphabetical order.
    const TacModuleCentre& pokus = *centre.GetModule(2);
    EXPECT_EQ(pokus.Caption(), QStringLiteral("Pokusný modul"));
    EXPECT_EQ(pokus.Hint(), QStringLiteral("Záznamy pokusů"));
    EXPECT_TRUE(pokus.Internal());
    EXPECT_EQ(pokus.Position(), 3);
    EXPECT_EQ(pokus.UnitsSettings(), musUnits);
    EXPECT_EQ(pokus.GetSecurityTagsCount(), 2);
    // A tag with rights of its own keeps them: the module node holds AllRights, yet this tag stays
    // at 0b110. The name is matched regardless of case.
    EXPECT_EQ(pokus.GetSecurityTagsByName(QStringLiteral("Zakazane"))->Rights(), 0b110);
    EXPECT_EQ(pokus.Logger(), centre.DefaultLogger());
    EXPECT_EQ(pokus.PackageInfo().PackageName(), QStringLiteral("pokus"));
    // Loading the list creates only the description of the package; its library stays closed until
    // a class is requested.
    EXPECT_FALSE(pokus.PackageInfo().PackageLoaded());

    // Pictures at the lists' sizes, their background transparent.
    EXPECT_EQ(pokus.LargeImageIndex(), 0);
    EXPECT_EQ(pokus.SmallImageIndex(), 0);
    EXPECT_EQ(centre.ModuleLargeImages().Image(0).size(), QSize(32, 32));
    EXPECT_EQ(centre.ModuleSmallImages().Image(0).size(), QSize(16, 16));
    // Pixel (0, 31) is the bottom-left one that WriteBitmap painted in the second colour. Pixel
    // (5, 5) lies in the red area and must stay opaque.
    EXPECT_EQ(qAlpha(centre.ModuleLargeImages().Image(0).pixel(0, 31)), 0);
    EXPECT_EQ(centre.ModuleLargeImages().Image(0).pixel(5, 5), qRgb(255, 0, 0));
    // Of the four form pictures only zaznamy.bmp enters the list. The failed ones leave no gap,
    // and their forms get index -1.
    EXPECT_EQ(centre.FormSmallImages().Count(), 1);
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TPokGridZaznamy"))->ImageIndex(), 0);
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TPokEditZakazane"))->ImageIndex(), -1);
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TPokEditStrankami"))->ImageIndex(), -1);
    // A picture outside the picture folder is never read.
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TPokEditCizi"))->ImageIndex(), -1);

    // Rights: the module tag's; a page tag is not the main tag; a tag of an unknown module has none;
    // a form without a main tag grants nothing.
    const TacFormInfo& grid = *centre.FindFormInfo(QStringLiteral("tpokgridzaznamy"));
    // The class name comes back in lower case although the node was written as TPokGridZaznamy, so
    // code that compares such names must ignore case.
    EXPECT_EQ(grid.FormClassName(), QStringLiteral("tpokgridzaznamy"));
    EXPECT_EQ(grid.FormType(), aftUnknown);
    // The main tag carries 0b011: bits 0 and 1 are set, bit 2 is not. The page tag's 0b110 is not
    // mixed in, or right 2 would be granted.
    EXPECT_TRUE(grid.IsRightEnabled(0));
    EXPECT_TRUE(grid.IsRightEnabled(1));
    EXPECT_FALSE(grid.IsRightEnabled(2));
    EXPECT_EQ(grid.GetSecurityTagsByName(QStringLiteral("pokus.zakazane"))->Page(),
              QStringLiteral("tsDetail"));
    const TacFormInfo& foreign = *centre.FindFormInfo(QStringLiteral("TPokEditCizi"));
    EXPECT_EQ(foreign.GetMainSecurityTag()->GetModulPart(), QStringLiteral("NEZNAMY"));
    EXPECT_EQ(foreign.GetMainSecurityTag()->Rights(), 0);
    for (int bit = 0; bit < 64; ++bit)
        EXPECT_FALSE(foreign.IsRightEnabled(bit)) << bit;
    const TacFormInfo& pages = *centre.FindFormInfo(QStringLiteral("TPokEditStrankami"));
    EXPECT_EQ(pages.GetMainSecurityTag(), nullptr);
    EXPECT_FALSE(pages.IsRightEnabled(0));
    EXPECT_FALSE(pages.IsRightEnabled(63));
    EXPECT_EQ(pages.GetSecurityTags(2), nullptr);
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TPokNeregistrovana"))->GetSecurityTagsCount(), 0);

    // Lookups.
    EXPECT_EQ(centre.GetModulesCount(), 5);
    // Five modules have the indices 0 to 4. An index outside that range yields null, not an error.
    EXPECT_EQ(centre.GetModule(5), nullptr);
    EXPECT_EQ(centre.GetModule(-1), nullptr);
    EXPECT_EQ(centre.GetModuleByName(QStringLiteral("POKUS")), &pokus);
    EXPECT_EQ(centre.IndexOfModule(QStringLiteral("Pokus")), 2);
    EXPECT_EQ(centre.IndexOfModule(&globalni), 1);
    // The cast picks the pointer overload; a bare nullptr could also convert to a QString.
    EXPECT_EQ(centre.IndexOfModule(static_cast<const TacModuleCentre*>(nullptr)), -1);
    EXPECT_EQ(centre.IndexOfModule(QStringLiteral("nic")), -1);
    EXPECT_EQ(centre.IndexOfModuleByCaption(QStringLiteral("pokusný MODUL")), 2);
    EXPECT_EQ(centre.FindModuleCentre(QStringLiteral("TPokEditCizi")), &pokus);
    EXPECT_EQ(centre.FindPackageInfo(QStringLiteral("TGloGridFirmy")), &globalni.PackageInfo());
    EXPECT_EQ(centre.FindPackageInfo(QStringLiteral("TNic")), nullptr);
}

TEST_F(ModulesTest, DescriptorThatIsNotXmlStopsTheLoad)
{
    // The names matter for the order: vadny comes after telefony, while zadni and the seeded
    // workreports come after vadny. That both are absent from the list below shows that reading
    // stopped at the bad descriptor.
    AddNode(QStringLiteral("modules.vadny"), ntModule);
    // The start tag is never closed, so the XML parser must fail.
    AddNode(QStringLiteral("modules.vadny.vadny"), ntMenu, 0, QByteArray("<module caption=\"Vadný\""));
    AddNode(QStringLiteral("modules.zadni"), ntModule);

    EXPECT_FALSE(Load());
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nepodařilo se načíst moduly!\n")))
        << shown.texts[0].toStdString();
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("modules.vadny.vadny")));
    // What was read before stays; nothing after it is read and no rights are resolved.
    EXPECT_EQ(ModuleNames(), (QStringList{QStringLiteral("administrace"), QStringLiteral("globalni"),
                                          QStringLiteral("telefony"), QStringLiteral("vadny")}));
    // After a complete load this tag has ManagersRights. The 0 shows that rights are resolved in a
    // step after the whole domain is read.
    EXPECT_EQ(centre.FindFormInfo(QStringLiteral("TGloGridFirmy"))->GetMainSecurityTag()->Rights(), 0);
}

TEST_F(ModulesTest, GetClassLoadsThePackageOnFirstRequestAndTestsRights)
{
    ClearDomain();
    AddPokus();
    // Full rights but no library: nothing is copied to modules/chybi.so, so a request for its
    // class can fail only at loading.
    AddNode(QStringLiteral("modules.chybi"), ntModule, AllRights);
    AddNode(QStringLiteral("modules.chybi.chybi.TChyGrid"), ntClass);
    // The library is looked for in the folder "modules" under the module's name with the suffix
    // ".so".
    folder.CopyModule(QStringLiteral("modules/pokus.so"));
    ASSERT_TRUE(Load());
    ASSERT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();

    // The class must be unknown beforehand, or the next request would prove nothing about loading
    // the library.
    EXPECT_EQ(FindClass(QStringLiteral("TPokGridZaznamy")), nullptr);
    // The name is given in lower case, and the check passes because bit 0 of ZAZNAMY is set.
    const QMetaObject* grid = centre.GetClass(QStringLiteral("tpokgridzaznamy"), true);
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->className(), "TPokGridZaznamy");
    EXPECT_TRUE(centre.FindPackageInfo(QStringLiteral("TPokGridZaznamy"))->PackageLoaded());

    // The class creator's way to a window: the form belongs to its module and takes its logger.
    TacModuleCentre* pokus = centre.GetModuleByName(QStringLiteral("pokus"));
    TacLogger moduleLogger;
    // The logger is set before the form is created, so that the form can take it over from its
    // module.
    pokus->SetLogger(&moduleLogger);
    // newInstance works only with a constructor marked Q_INVOKABLE whose parameter types match
    // these; otherwise it returns null.
    QObject* created = grid->newInstance(Q_ARG(QObject*, pokus), Q_ARG(const TVarList*, nullptr),
                                         Q_ARG(const TVarList*, nullptr));
    auto* form = qobject_cast<TacForm*>(created);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner(), pokus);
    EXPECT_EQ(form->Logger(), &moduleLogger);
    delete form;

    struct Case
    {
        const char* className;
        bool checkRights;
        // True when GetClass is expected to return a class, false when it should return null.
        bool granted;
    };
    // With checkRights the class needs a module that offers it and a main tag with bit 0 set.
    // Without it, being registered is enough. TPokNeregistrovana shows the opposite gap: a module
    // offers it, but no library registers it, so there is no class to return.
    const Case cases[] = {
        {"TPokEditZakazane", true, false},   // bit 0 clear
        {"TPokEditZakazane", false, true},   // no rights asked
        {"TPokEditStrankami", true, false},  // no main tag
        {"TPokEditStrankami", false, true},  //
        {"TacForm", true, false},            // registered, but no module offers it
        {"TacForm", false, true},            //
        {"TPokNeregistrovana", true, false}, // the loaded package does not register it
        {"TNeznama", false, false},          // neither registered nor offered
    };
    for (const Case& c : cases)
        EXPECT_EQ(centre.GetClass(QString::fromLatin1(c.className), c.checkRights) != nullptr, c.granted)
            << c.className << ' ' << c.checkRights;
    // Refusals are silent: neither missing rights nor an unknown class shows the user a message.
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();

    // A module run on its own grants every class.
    centre.SetTestModul(true);
    // The same request returned null in the first row of the table above.
    EXPECT_NE(centre.GetClass(QStringLiteral("TPokEditZakazane"), true), nullptr);
    centre.SetTestModul(false);

    // A package that is not there: the user is told, no class comes.
    EXPECT_EQ(centre.GetClass(QStringLiteral("TChyGrid"), false), nullptr);
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Nepodařilo se načíst balíček '%1'!")
                                           .arg(folder.Path(QStringLiteral("modules/chybi.so")))});
    EXPECT_FALSE(centre.FindPackageInfo(QStringLiteral("TChyGrid"))->PackageLoaded());
}

TEST_F(ModulesTest, PackageNameWithAPathIsNotLoaded)
{
    ClearDomain();
    AddNode(QStringLiteral("modules.sub/pokus"), ntModule, AllRights);
    AddNode(QStringLiteral("modules.sub/pokus.pokus.TPokGridZaznamy"), ntClass);
    // The library really lies at the path the name leads to, so the refusal comes from the slash
    // in the name and not from a missing file.
    folder.CopyModule(QStringLiteral("modules/sub/pokus.so"));
    // A registered class belongs to the whole process, not to this fixture. If the library was
    // loaded before, the check that the class stays unknown could not hold.
    if (FindClass(QStringLiteral("TPokGridZaznamy")))
        GTEST_SKIP() << "an earlier test of this process loaded the test module";
    ASSERT_TRUE(Load());
    ASSERT_EQ(ModuleNames(), QStringList{QStringLiteral("sub/pokus")});

    EXPECT_EQ(centre.GetClass(QStringLiteral("TPokGridZaznamy"), false), nullptr);
    EXPECT_EQ(FindClass(QStringLiteral("TPokGridZaznamy")), nullptr);
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Nepodařilo se načíst balíček '%1'!")
                                           .arg(folder.Path(QStringLiteral("modules/sub/pokus.so")))});
}

TEST_F(ModulesTest, ClosingModulesClosesTheirWindows)
{
    // No library is copied: the windows are plain TacForm objects owned by the module, which is
    // enough for testing how they close.
    AddPokus();
    ASSERT_TRUE(Load());
    TacModuleCentre* pokus = centre.GetModuleByName(QStringLiteral("pokus"));
    TacModuleCentre* globalni = centre.GetModuleByName(QStringLiteral("globalni"));

    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    // The module owns the form, while the MDI area shows it in a frame. The QPointer turns null
    // once the form is destroyed, so the test can see a deletion done by the centre.
    const auto open = [area](TacModuleCentre* module) {
        TacForm* form = CreateComponent<TacForm>(module);
        area->addSubWindow(form)->show();
        return QPointer<TacForm>(form);
    };
    const QPointer<TacForm> first = open(pokus);
    const QPointer<TacForm> second = open(pokus);
    const QPointer<TacForm> other = open(globalni);
    // A window of the module that is no MDI child goes with the module.
    const QPointer<TacForm> floating = CreateComponent<TacForm>(pokus);
    floating->show();

    EXPECT_EQ(pokus->GetMDIChildCount(), 2);
    // Children are numbered from the most recently opened: index 0 is the second window. The
    // floating window and the one of globalni are not counted.
    EXPECT_EQ(pokus->GetMDIChildren(0), second.data());
    EXPECT_EQ(pokus->GetMDIChildren(1), first.data());
    EXPECT_EQ(pokus->GetMDIChildren(2), nullptr);

    // Five modules are loaded, so 5 is one past the last index. A wrong index or name returns
    // false and closes nothing.
    EXPECT_FALSE(centre.CloseModule(5));
    EXPECT_FALSE(centre.CloseModule(QStringLiteral("nic")));
    EXPECT_TRUE(centre.CloseModule(QStringLiteral("POKUS")));
    EXPECT_EQ(ModuleNames(), (QStringList{QStringLiteral("administrace"), QStringLiteral("globalni"),
                                          QStringLiteral("telefony"), QStringLiteral("workreports")}));
    // Objects released with deleteLater go only when this event is delivered. No event loop runs
    // here, so it is sent by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(floating.isNull());
    ASSERT_FALSE(other.isNull());
    // The frames of the closed forms are gone as well; the one left belongs to globalni.
    EXPECT_EQ(area->subWindowList().size(), 1);

    // Closing all modules frees the rest and closes every other window but the host's own.
    QWidget plain;
    plain.show();
    QWidget hosts;
    // This property marks a window as the host's own, which CloseAllModules leaves open. The
    // untagged plain window is closed.
    hosts.setProperty("Tag", acHostWindowTag);
    hosts.show();
    EXPECT_TRUE(centre.CloseAllModules());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_FALSE(plain.isVisible());
    EXPECT_TRUE(hosts.isVisible());
    EXPECT_TRUE(main.isVisible());
    // Closing the modules leaves an empty list, hence 0. ClearModules then drops the list itself,
    // which brings back the -1 from before the first load, and empties the pictures too.
    EXPECT_EQ(centre.GetModulesCount(), 0);

    centre.ClearModules();
    EXPECT_EQ(centre.GetModulesCount(), -1);
    EXPECT_EQ(centre.ModuleLargeImages().Count(), 0);
}

} // namespace
